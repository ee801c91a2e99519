/*
 * Checks the confirm and info dialogs: the texts each opener writes, the naming and colouring of
 * the currency, and where each way of closing leads. Openers are called on _refs, which point at
 * the built screens, and results are read from the dialogs' text labels and from the stack. Tests
 * that click let 0.3 seconds pass after a dialog opens, as ClickOn refuses a button that is not on
 * screen yet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/Application.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIInfo.h"
#include "tests/game/presentation/ui/ScreensFixture.h"

namespace {

using floe::UIType;

class DialogsTest : public floe::test::ScreensFixture {
  protected:
    // Reads whichever dialog the flag names, so one loop can check both kinds. Needs Build to have
    // run.
    std::string Title(bool confirm) const {
        return (confirm ? _refs.confirm->TitleText() : _refs.info->TitleText())->text();
    }
    std::string Content(bool confirm) const {
        return (confirm ? _refs.confirm->ContentText() : _refs.info->ContentText())->text();
    }
};

// Every text of the dialogs, with the colours as tags: the warning colour is red, the currency gold.
TEST_F(DialogsTest, EachOpenerFillsItsTitleAndText) {
    struct Case {
        const char* name;
        bool confirm;
        // Takes the references as an argument because the table is made before Build; they are
        // read only when the case is opened.
        std::function<void(const floe::ScreensReferences&)> open;
        std::string title;
        std::string content;
    };
    const Case cases[] = {
        {"quit", true, [](const auto& r) { r.confirm->QuitApplication(); }, "Exit Game",
         "Would you like to <#E5484DFF>exit the game</color>?"},
        {"tutorial", true, [](const auto& r) { r.confirm->EnableTutorial(); }, "Display Tutorial",
         "Would you like the tutorial to be played on the next game play?"},
        {"reset", true, [](const auto& r) { r.confirm->ResetGame(); }, "Reset Game",
         "Are you sure you want to <#E5484DFF>reset the game</color>?"},
        {"reward", true, [](const auto& r) { r.confirm->RewardBasedVideoAdCurrency(); }, "Reward Video Ad",
         "View this ad to receive <#F2A541FF>50 fish</color>?"},
        {"hacked", false, [](const auto& r) { r.info->Hacked(); }, "Hacked",
         "Change save file back to original data!"},
        {"internet", false, [](const auto& r) { r.info->FailedInternetConnection(); }, "Rewarded Ad",
         "Please check your internet connection and try again."},
        {"version", false, [](const auto& r) { r.info->VersionInfo(); }, "Version",
         "v" + engine::Application::version()},
        {"feedback", false, [](const auto& r) { r.info->SentFeedback(); }, "Feedback",
         "Successfully sent. Thank you for the feedback!"},
        {"purchase", false, [](const auto& r) { r.info->FailedShopItemPurchase(); }, "Purchase",
         "Purchase failed, not enough <#F2A541FF>fish</color>."},
        {"no ad", false, [](const auto& r) { r.info->FailedToLoadRewardBasedVideoAd(); }, "Rewarded Ad",
         "Rewarded ad is not available. Please try again later!"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(_refs);
        EXPECT_EQ(ui().ActiveUI(), c.confirm ? UIType::Confirm : UIType::Info);
        EXPECT_EQ(Title(c.confirm), c.title);
        EXPECT_EQ(Content(c.confirm), c.content);
        // The hacked message is not hidden, so the internet case opens while it is still up and
        // must replace its texts, both being written to _refs.info.
        if (c.name != std::string("hacked")) ui().UIHide();
    }
}

TEST_F(DialogsTest, TheCurrencyNameShowsInLowerCaseAndTheLabelColourCanBeTheCurrencyColour) {
    // These settings have to be in place before Build, which makes the scene from them. The
    // capital in "Coins" is what shows the lowering to "coins".
    _gameDef.currencyName = "Coins";
    _gameDef.currencyColorType = floe::GameController::CurrencyColorType::MatchCurrencyTextColor;
    Build();
    // Without a label to match, the name stays readable in plain white tags.
    _refs.info->FailedShopItemPurchase();
    EXPECT_EQ(Content(false), "Purchase failed, not enough <#FFFFFFFF>coins</color>.");
    EXPECT_EQ(engine::RichText::StripTags(Content(false)), "Purchase failed, not enough coins.");
    ui().UIHide();
    _refs.confirm->RewardBasedVideoAdCurrency();
    EXPECT_EQ(engine::RichText::StripTags(Content(true)), "View this ad to receive 50 coins?");
}

// Asks the same question three times and leaves it by Escape, by No and by Yes. The quit flag is
// checked after each, so a request made too early by one of the first two answers is caught before
// Yes sets it.
TEST_F(DialogsTest, TheExitQuestionQuitsOnYesAndTheBackKeyReturnsToTheMenu) {
    Build();
    RunFor(0.3f);
    ClickOn("Quit Button");
    ASSERT_EQ(ui().ActiveUI(), UIType::Confirm);
    RunFor(0.3f);
    PressKey(SDL_SCANCODE_ESCAPE);
    // Escape must take away just the dialog: the main menu below it stays open.
    EXPECT_EQ(Stack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
    EXPECT_FALSE(engine::Application::quitRequested());
    RunFor(0.3f);
    ClickOn("Quit Button");
    RunFor(0.3f);
    ClickOn("No Button");
    EXPECT_EQ(ui().ActiveUI(), UIType::MainMenu);
    EXPECT_FALSE(engine::Application::quitRequested());
    RunFor(0.3f);
    ClickOn("Quit Button");
    RunFor(0.3f);
    ClickOn("Yes Button");
    // Only the request is checked; the test process itself runs on.
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(DialogsTest, AnInfoMessageClosesWithItsOkButtonBackToTheScreenBelow) {
    Build();
    // Options is opened first so that the screen below the message is not the main menu; an OK
    // button that went to the main menu instead of one step back would fail here.
    ui().DisplayUIOptions();
    _refs.info->SentFeedback();
    RunFor(0.3f);
    ClickOn("OK Button");
    EXPECT_EQ(Stack(), (std::vector<UIType>{UIType::Display, UIType::Options}));
    RunFor(0.3f);
    EXPECT_TRUE(OnScreen("Options Panel"));
    // Leaving the stack is not enough: the panel and the background behind it must also have gone
    // from view once the 0.3 seconds are over.
    EXPECT_FALSE(OnScreen("Info Panel"));
    EXPECT_FALSE(OnScreen("UI Background"));
}

}  // namespace
