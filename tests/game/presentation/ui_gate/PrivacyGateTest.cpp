/*
 * Plays the privacy gate through simulated mouse and text input and checks what the fields show,
 * which age range the gate reports and what reaches the save file. The tests build the whole scene
 * through the fixture; tables that need a new player per row tear the scene down and set it up
 * again themselves. A date goes in through EnterDate, the tidied text is read back from the
 * fields, and Submit carries the answer into the gate, the save file and the screen stack. A
 * second fixture, run at two window sizes, measures the month names against the rectangles that
 * hold them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ui/BirthDateRules.h"
#include "game/presentation/ui/GameObjectDisabledNotOnIOS.h"
#include "game/presentation/ui/GameObjectDisabledOnUnderAge.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIPrivacyController.h"
#include "tests/game/presentation/ui_gate/GateFixture.h"

namespace {

using floe::AgeRangeType;
using floe::UIType;

// Read once when the program starts. Birth years in the tables are offsets from it, so the
// expected ages do not go stale as the calendar moves on.
const int kThisYear = floe::BirthDateRules::CurrentYear();

class PrivacyGateTest : public floe::test::GateFixture {
  protected:
    floe::UIPrivacyController& gate() { return *_gate.privacy; }
    std::string Text(const std::string& field) { return Get<engine::InputField>(field)->text(); }
    // Reads the portrait button even while the landscape page is showing, which works because Get
    // finds inactive objects too.
    bool SubmitReady() { return Get<engine::Button>("Submit Button")->interactable(); }
    // A birth date entered as a player would: the month, the year, then the day.
    void EnterDate(int month, const std::string& day, const std::string& year) {
        // Months are 1-based here and the dropdown's items start at 0, so April (4) taps item 3.
        // Month 0 leaves the dropdown untouched.
        if (month > 0) PickMonth("Month Dropdown", month - 1);
        // An empty year skips the field altogether, while an empty day is still entered below,
        // because leaving the day field empty is itself a case under test.
        if (!year.empty()) Enter("Year Input Field", year);
        // The day goes last so that the month and year are already known when it is clamped: 30
        // after February and 2000 becomes 29.
        Enter("Day Input Field", day);
    }
};

TEST_F(PrivacyGateTest, ANewPlayerIsAskedBeforeAnythingElse) {
    Build();
    // The stack reads from bottom to top, so the gate is the active screen and the main menu has
    // not been opened yet.
    EXPECT_EQ(ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::Privacy}));
    EXPECT_TRUE(OnScreen("Submit Button"));
    EXPECT_FALSE(Find("Privacy Landscape Page")->activeSelf());
    EXPECT_FALSE(SubmitReady());
    EXPECT_EQ(Get<engine::Text>("Month Caption")->text(), "Month");
    EXPECT_EQ(Get<engine::Text>("Product Name")->text(), "Floe Fight");
    EXPECT_TRUE(Get<engine::Toggle>("Personal Data Toggle")->isOn());
    EXPECT_EQ(gate().AgeRange(), AgeRangeType::None);
}

// What the fields read after the player leaves them, and whether the date may be submitted.
TEST_F(PrivacyGateTest, DayAndYearAreTidiedAndClampedToTheMonth) {
    struct Case {
        const char* name;
        int month;  // 0: none picked
        const char* day;
        // A std::string, unlike the day, because one row computes its year from the current one.
        std::string year;
        const char* shownDay;
        std::string shownYear;
        bool submit;
    };
    // Three years ahead is past the latest year allowed, so the field has to fall back to this
    // year.
    const std::string later = std::to_string(kThisYear + 3);
    const std::string now = std::to_string(kThisYear);
    // February shows how the year takes part: 30 becomes 29 in 2000, which is divisible by 400,
    // but 28 in 1900, which is divisible by 100 and not by 400. Without a year February stops at
    // 28. A typed 7 is padded to 07, yet an emptied day turns into a plain 1. A missing month, a
    // cleared year or a year that is no number keeps Submit off, though the day is still shown.
    const Case cases[] = {
        {"a single digit gets its zero", 1, "7", "1990", "07", "1990", true},
        {"leading zeros go", 1, "007", "1990", "07", "1990", true},
        {"an emptied day becomes 1", 1, "", "1990", "1", "1990", true},
        {"April has 30 days", 4, "31", "1990", "30", "1990", true},
        {"January stops at 31", 1, "35", "1990", "31", "1990", true},
        {"January 31 stays", 1, "31", "1990", "31", "1990", true},
        {"29 February 2000", 2, "30", "2000", "29", "2000", true},
        {"29 February 2004", 2, "30", "2004", "29", "2004", true},
        {"1900 is not a leap year", 2, "30", "1900", "28", "1900", true},
        {"2001 is not a leap year", 2, "29", "2001", "28", "2001", true},
        {"February without a year", 2, "30", "", "28", "", false},
        {"years before 1900 become 1900", 3, "12", "1850", "12", "1900", true},
        {"years to come become this year", 3, "12", later, "12", now, true},
        {"year 0 is cleared", 3, "12", "0", "12", "", false},
        {"a year that is no number", 3, "12", "-", "12", "-", false},
        {"no month picked yet", 0, "12", "1990", "12", "1990", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for this test, so each row first takes down the
        // scene it finds. The last row's scene is left to the framework's own TearDown.
        TearDown();
        SetUp();
        Build();
        EnterDate(c.month, c.day, c.year);
        EXPECT_EQ(Text("Day Input Field"), c.shownDay);
        EXPECT_EQ(Text("Year Input Field"), c.shownYear);
        EXPECT_EQ(SubmitReady(), c.submit);
        // The date was typed into the portrait fields, but the landscape button has to agree with
        // the portrait one.
        EXPECT_EQ(Get<engine::Button>("Landscape Submit Button")->interactable(), c.submit);
    }
}

TEST_F(PrivacyGateTest, AClampedDayIsWrittenIntoBothLayouts) {
    Build();
    EnterDate(4, "31", "1990");
    // April has 30 days, so the 31 typed in the portrait field is clamped, and the corrected value
    // is copied to the other layout.
    EXPECT_EQ(Text("Landscape Day Input Field"), "30");
    Enter("Year Input Field", "1700");
    EXPECT_EQ(Text("Landscape Year Input Field"), "1900");
    // A tidied but unclamped day stays in the field the player used.
    Enter("Day Input Field", "9");
    EXPECT_EQ(Text("Day Input Field"), "09");
    // This 30 is left from the first clamp; the later 9 needed padding but no clamping, so it was
    // not copied here.
    EXPECT_EQ(Text("Landscape Day Input Field"), "30");
}

// A player counts as N years old for the whole calendar year in which they turn N.
TEST_F(PrivacyGateTest, TheBirthYearDecidesTheAgeRange) {
    struct Case {
        int yearsBack;
        int month;
        AgeRangeType expected;
    };
    // The rows sit on both sides of each limit: 12 and 13 years back, then 17 and 18. December is
    // used where the player has just reached the range, since that birthday is still ahead for
    // most of the year and must count already.
    const Case cases[] = {
        {12, 1, AgeRangeType::YoungerThanThirteen},  {13, 12, AgeRangeType::ThirteenToSeventeen},
        {17, 12, AgeRangeType::ThirteenToSeventeen}, {18, 12, AgeRangeType::EighteenAndOlder},
        {60, 6, AgeRangeType::EighteenAndOlder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.yearsBack) + " years back");
        TearDown();
        SetUp();
        Build();
        // Day 31 relies on the clamp for short months: the June row submits the 30th.
        EnterDate(c.month, "31", std::to_string(kThisYear - c.yearsBack));
        // Stops the row here if the date was refused, so that the checks below speak about the age
        // range alone.
        ASSERT_TRUE(SubmitReady());
        ClickOn("Submit Button");
        EXPECT_EQ(gate().AgeRange(), c.expected);
        // Read back from the file, so this covers the writing as well as the value in memory.
        EXPECT_EQ(Reload().AgeRangeType, c.expected);
        EXPECT_EQ(ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
        EXPECT_FALSE(Find("Privacy Portrait Page")->activeSelf());
    }
}

TEST_F(PrivacyGateTest, ThePersonalDataChoiceReachesTheSaveFile) {
    // The variable holds the expected CCPAComplianceEnabled, not the state of the toggle. The
    // toggle starts on, so true means one click that switches it off and sets the flag; false
    // leaves the toggle on and the flag clear.
    for (bool keepData : {true, false}) {
        SCOPED_TRACE(keepData ? "switched off" : "left on");
        TearDown();
        SetUp();
        Build();
        if (keepData) ClickOn("Personal Data Toggle");
        // The choice is in the save data as soon as the toggle is clicked; the file is checked
        // after Submit.
        EXPECT_EQ(saved().CCPAComplianceEnabled, keepData);
        EnterDate(5, "20", "1985");
        ClickOn("Submit Button");
        EXPECT_EQ(Reload().CCPAComplianceEnabled, keepData);
    }
}

TEST_F(PrivacyGateTest, AnsweredPlayersGoStraightToTheFirstScreen) {
    Options options;
    // A null edit becomes an empty function, so the save keeps the fixture's defaults: a player
    // who has already answered and counts as an adult.
    options.prepare = [this] { WriteSave(nullptr); };
    Build(options);
    EXPECT_EQ(ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
    EXPECT_FALSE(Find("Privacy Portrait Page")->activeSelf());
    EXPECT_EQ(gate().AgeRange(), AgeRangeType::EighteenAndOlder);
}

// Debug and QA builds use the gate's own age range; the shipped build always goes by the save file.
TEST_F(PrivacyGateTest, OnlyDebugAndQABuildsUseTheDebugAgeRange) {
    struct Case {
        floe::BuildType build;
        AgeRangeType savedRange;
        AgeRangeType debugRange;
        bool asks;
    };
    // The saved and the debug range are opposite in each row, so whether the gate asks shows which
    // of the two it went by. A range of None is the one that makes it ask.
    const Case cases[] = {
        {floe::BuildType::PublishBuild, AgeRangeType::None, AgeRangeType::EighteenAndOlder, true},
        {floe::BuildType::DebugBuild, AgeRangeType::None, AgeRangeType::EighteenAndOlder, false},
        {floe::BuildType::QABuild, AgeRangeType::None, AgeRangeType::EighteenAndOlder, false},
        {floe::BuildType::QABuild, AgeRangeType::EighteenAndOlder, AgeRangeType::None, true},
        {floe::BuildType::PublishBuild, AgeRangeType::EighteenAndOlder, AgeRangeType::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(floe::ToString(c.build)));
        TearDown();
        SetUp();
        Options options;
        options.gate.debugAgeRangeType = c.debugRange;
        // Runs inside Build ahead of the screens, so the build type and the save file are in place
        // when the gate first looks at them. Capturing by reference works because the hook is used
        // within this pass of the loop.
        options.prepare = [&] {
            floe::HostSettings::Current().buildType = c.build;
            WriteSave([&](floe::SaveGameData& d) { d.AgeRangeType = c.savedRange; });
        };
        Build(options);
        EXPECT_EQ(ui().ActiveUI() == UIType::Privacy, c.asks);
        // The ads go by the gate's range, not by the file.
        floe::AdController ads;
        floe::LinkAdsToGate(ads);
        EXPECT_EQ(ads.links().ageRange(), gate().AgeRange());
    }
}

TEST_F(PrivacyGateTest, ThePolicyLinkOpensOnlyASecureAddress) {
    Build();
    // Set after the build, so the button has to look the address up when it is clicked, not when
    // it is made.
    floe::HostSettings::Current().privacyPolicyURL = "https://floefight.invalid/privacy";
    ClickOn("Privacy Policy Button");
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://floefight.invalid/privacy");

    // When nothing is opened, the last opened address stays as it was. Still finding the https
    // address after each click is therefore the proof that the other one was refused.
    for (const char* unsafe :
         {"http://floefight.invalid/privacy", "file:///etc/passwd", "javascript:alert(1)"}) {
        floe::HostSettings::Current().privacyPolicyURL = unsafe;
        ClickOn("Privacy Policy Button");
        EXPECT_EQ(engine::Application::lastOpenedURL(), "https://floefight.invalid/privacy") << unsafe;
    }
}

TEST_F(PrivacyGateTest, UnderThirteensNeverSeeMarkedObjects) {
    Build();
    engine::SceneObject* offer = engine::SceneObject::Create("Reward Offer");
    offer->AddComponent<floe::GameObjectDisabledOnUnderAge>();
    Tick();
    EXPECT_TRUE(offer->activeSelf());

    // Eight years back is below thirteen, whatever the month.
    EnterDate(3, "3", std::to_string(kThisYear - 8));
    ClickOn("Submit Button");
    EXPECT_FALSE(offer->activeSelf());
    // One made later hides itself on its first frame.
    engine::SceneObject* later = engine::SceneObject::Create("Store Link");
    later->AddComponent<floe::GameObjectDisabledOnUnderAge>();
    Tick();
    EXPECT_FALSE(later->activeSelf());
    // This is not an iOS build: an iOS-only object goes away at once.
    engine::SceneObject* restore = engine::SceneObject::Create("Restore Purchases");
    restore->AddComponent<floe::GameObjectDisabledNotOnIOS>();
    // There is no Tick before this check, unlike for the object above: the component switches its
    // object off while it is being added.
    EXPECT_FALSE(restore->activeSelf());
}

TEST_F(PrivacyGateTest, ATurnedDeviceGetsTheLandscapeLayout) {
    Options options;
    options.screens.deviceOrientation = floe::UIController::DeviceOrientationType::Landscape;
    Build(options);
    EXPECT_TRUE(Find("Privacy Landscape Page")->activeSelf());
    EXPECT_FALSE(Find("Privacy Portrait Page")->activeSelf());
    PickMonth("Landscape Month Dropdown", 0);
    Enter("Landscape Year Input Field", "1975");
    // January has 31 days, so 40 is clamped to 31 in the landscape field as well.
    Enter("Landscape Day Input Field", "40");
    EXPECT_EQ(Text("Landscape Day Input Field"), "31");
    // This looks at the portrait button, so a date typed into the landscape fields has to enable
    // both.
    EXPECT_TRUE(SubmitReady());
    ClickOn("Landscape Submit Button");
    EXPECT_EQ(Reload().AgeRangeType, AgeRangeType::EighteenAndOlder);
    EXPECT_FALSE(Find("Privacy Landscape Page")->activeSelf());
}

TEST_F(PrivacyGateTest, PortraitGateLooksFinished) {
    Build();
    PickMonth("Month Dropdown", 2);
    // The reference picture shows March 1998 with no day entered.
    Enter("Year Input Field", "1998");
    RunFor(0.3f);
    ExpectLooksLike("privacy_portrait_540x960");
}

}  // namespace

namespace {

// The bot finds controls by name: with the gate, the shop and the tutorial in, every one is still unique.
TEST_F(PrivacyGateTest, EveryControlHasItsOwnName) {
    Build();
    std::vector<engine::Selectable*> controls;
    // The second argument includes inactive objects, so controls on screens that are not showing
    // are compared too.
    ui().sceneObject()->GetComponentsInChildren(controls, true);
    std::vector<std::string> names;
    for (engine::Selectable* c : controls)
        if (c->sceneObject() != ui().UIBackgroundGO()) names.push_back(c->sceneObject()->name());
    // Sorting puts equal names next to each other for adjacent_find, and binary_search below needs
    // the order as well.
    std::sort(names.begin(), names.end());
    // The message dereferences the iterator, which works because gtest evaluates it only on
    // failure, when a duplicate has been found.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
        << *std::adjacent_find(names.begin(), names.end());
    // An empty list would pass the check for duplicates, so known controls of the gate, the shop
    // and the tutorial have to be in it.
    for (const char* expected :
         {"Month Dropdown", "Day Input Field", "Year Input Field", "Personal Data Toggle",
          "Privacy Policy Button", "Submit Button", "Landscape Submit Button", "Shop Item (1)",
          "Shop Item (50)", "Shop Previous Page Button", "Shop Next Page Button", "Shop Back Button",
          "Previous Page Button", "Next Page Button", "Tutorial Play Button", "Tutorial Throw Button",
          "Tutorial Slide Button"})
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), expected)) << expected;
}

}  // namespace

namespace {

// Every month name sits on one line, in the opened list and in the field once chosen, at both ends of the
// window sizes a phone gives.
class PrivacyGateMonthsTest : public floe::test::GateFixture,
                              public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PrivacyGateMonthsTest, EveryMonthNameFitsItsRowAndTheField) {
    Options options;
    options.width = GetParam().first;
    options.height = GetParam().second;
    Build(options);
    auto* choice = Get<engine::Dropdown>("Month Dropdown");
    ASSERT_TRUE(choice);
    ClickOn("Month Dropdown");
    ASSERT_TRUE(choice->isExpanded());
    for (int i = 0; i < 12; ++i) {
        // The rows are looked up below the opened list, which is why the dropdown has to be
        // expanded first.
        engine::SceneObject* label =
            choice->listObject()->FindChild("Viewport/Content/Item " + std::to_string(i) + "/Item Label");
        ASSERT_TRUE(label) << i;
        auto* text = label->GetComponent<engine::Text>();
        // The preferred width is what the name needs on a single line; if it exceeds the label's
        // rectangle, the name would wrap or spill over.
        EXPECT_LE(text->preferredWidth(), label->rectTransform()->rect().width) << text->text();
    }
    // PickMonth opens the dropdown by itself, so the list has to be closed again before the second
    // loop.
    choice->Hide();
    Tick();
    auto* caption = Get<engine::Text>("Month Caption");
    ASSERT_TRUE(caption);
    for (int i = 0; i < 12; ++i) {
        PickMonth("Month Dropdown", i);
        EXPECT_LE(caption->preferredWidth(), caption->rectTransform()->rect().width) << caption->text();
    }
}

INSTANTIATE_TEST_SUITE_P(Portrait, PrivacyGateMonthsTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}), [](const auto& info) {
                             // Names the runs after their window, such as 540x960. Test names may
                             // hold only letters, digits and underscores, hence the x between the
                             // numbers.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
