#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/UiFixture.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::Color;
using engine::Dropdown;
using engine::Image;
using engine::InputField;
using engine::RectTransform;
using engine::SceneObject;
using engine::Slider;
using engine::Text;
using engine::Toggle;
using engine::ToggleGroup;
using engine::Vector2;

class WidgetTest : public floe::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartEvents();
        _canvas = MakeCanvas("Canvas");
    }
    SceneObject* root() const { return _canvas->sceneObject(); }
    Canvas* _canvas = nullptr;
};

// ---- buttons ---------------------------------------------------------------------------------------------

TEST_F(WidgetTest, ButtonClicksOnlyWhileInteractableAndEnabled) {
    Image* img = MakeImage("Play", root(), {0.5f, 0.5f}, {200, 100});
    Button::Def def;
    def.colors.fadeDuration = 0;
    auto* button = img->sceneObject()->AddComponent<Button>(def);
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Tick();

    Click(270, 480);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    Tick();
    EXPECT_EQ(img->tint(), def.colors.disabledColor);
    Click(270, 480);
    button->Press();
    EXPECT_EQ(clicks, 1);

    // A disabled button component (listeners removed from the background) takes no taps either.
    button->SetInteractable(true);
    button->SetEnabled(false);
    Click(270, 480);
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(true);
    Click(270, 480);
    EXPECT_EQ(clicks, 2);
}

// The tint follows the pointer: highlighted over it, pressed while held, normal once it leaves.
TEST_F(WidgetTest, ButtonTintFollowsThePointer) {
    Image* img = MakeImage("Play", root(), {0.5f, 0.5f}, {200, 100});
    Button::Def def;
    def.colors.fadeDuration = 0.1f;
    img->sceneObject()->AddComponent<Button>(def);
    Tick();
    MouseMove(270, 480);
    Tick();
    RunFor(0.2f);
    EXPECT_EQ(img->tint(), def.colors.highlightedColor);
    MouseButton(true, 270, 480);
    Tick();
    EXPECT_NE(img->tint(), def.colors.pressedColor) << "fades, not jumps";
    RunFor(0.2f);
    EXPECT_EQ(img->tint(), def.colors.pressedColor);
    MouseButton(false, 270, 480);
    MouseMove(10, 10);
    Tick();
    RunFor(0.2f);
    EXPECT_EQ(img->tint(), def.colors.normalColor);
    // The designer's colour is kept apart from the tint.
    EXPECT_EQ(img->color(), Color::White());
}

// ---- toggles ---------------------------------------------------------------------------------------------

TEST_F(WidgetTest, ToggleFlipsShowsItsGraphicAndReports) {
    Image* box = MakeImage("Box", root(), {0.5f, 0.5f}, {80, 80});
    Image* check = MakeImage("Check", box->sceneObject(), {0.5f, 0.5f}, {60, 60}, {0, 0}, false);
    Toggle::Def def;
    def.isOn = false;
    def.graphic = check;
    auto* toggle = box->sceneObject()->AddComponent<Toggle>(def);
    std::vector<bool> heard;
    toggle->onValueChanged().AddListener([&](bool on) { heard.push_back(on); });
    Tick();
    EXPECT_FALSE(check->enabled());

    Click(270, 480);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    Click(270, 480);
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change, no call
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->enabled());
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    auto* group = root()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Image* img =
            MakeImage("T" + std::to_string(i), root(), {0.5f, 0.5f}, {80, 80}, {-150.0f + 150 * i, 0});
        Toggle::Def def;
        def.isOn = i == 0;
        def.group = group;
        toggles.push_back(img->sceneObject()->AddComponent<Toggle>(def));
    }
    Tick();
    Click(270 + 150, 480);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    Click(270 + 150, 480);  // tapping the one that is on leaves it on
    EXPECT_TRUE(toggles[2]->isOn());
    group->SetAllowSwitchOff(true);
    Click(270 + 150, 480);
    EXPECT_FALSE(group->AnyTogglesOn());
}

// ---- sliders ---------------------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    Slider::Direction direction;
    bool wholeNumbers;
    float pressX;  // pixels along the 400 px track, from its left end
    float expected;
};

class SliderTest : public WidgetTest, public ::testing::WithParamInterface<SliderCase> {};

// A slider on a 400-unit track from 0 to 10, at canvas scale 2 (so 200 canvas units on a 540 px view
// would not do: the track is 200 units, 400 pixels).
TEST_P(SliderTest, PressAndDragSetTheValue) {
    const SliderCase& c = GetParam();
    _canvas->GetComponent<engine::CanvasScaler>()->SetScaleFactor(2);
    Canvas::ForceUpdateCanvases();
    Image* track = MakeImage("Track", root(), {0.5f, 0.5f}, {200, 20});
    RectTransform* fill = MakeRect("Fill", track->sceneObject(), {0, 0}, {0, 0});
    RectTransform* handle = MakeRect("Handle", track->sceneObject(), {0, 0.5f}, {10, 30});
    Slider::Def def;
    def.fillRect = fill;
    def.handleRect = handle;
    def.direction = c.direction;
    def.minValue = 0;
    def.maxValue = 10;
    def.wholeNumbers = c.wholeNumbers;
    auto* slider = track->sceneObject()->AddComponent<Slider>(def);
    std::vector<float> heard;
    slider->onValueChanged().AddListener([&](float v) { heard.push_back(v); });
    Tick();

    float left = 270 - 200;
    Click(left + c.pressX, 480);
    EXPECT_NEAR(slider->value(), c.expected, 1e-3f);
    ASSERT_EQ(heard.size(), 1u);
    // The fill reaches the value from the slider's start; the handle sits on it.
    float n = slider->normalizedValue();
    bool rtl = c.direction == Slider::Direction::RightToLeft;
    EXPECT_NEAR(rtl ? fill->anchorMin().x : fill->anchorMax().x, rtl ? 1 - n : n, 1e-4f);
    EXPECT_NEAR(handle->anchorMin().x, rtl ? 1 - n : n, 1e-4f);
    EXPECT_NEAR(handle->position().x, left + (rtl ? 1 - n : n) * 400, 1e-2f);

    // Dragging the handle to the far end and beyond clamps to the maximum.
    Vector2 at = {handle->position().x, 480};
    Drag(at, {rtl ? 0.0f : 540.0f, 500});
    EXPECT_EQ(slider->value(), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderTest,
    ::testing::Values(SliderCase{"Quarter", Slider::Direction::LeftToRight, false, 100, 2.5f},
                      SliderCase{"WholeNumbersRound", Slider::Direction::LeftToRight, true, 130, 3},
                      SliderCase{"RightToLeft", Slider::Direction::RightToLeft, false, 100, 7.5f}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, SliderValueIsKeptInRange) {
    Slider::Def def;
    def.minValue = 0;
    def.maxValue = 1;
    auto* slider = MakeRect("S", root(), {0.5f, 0.5f}, {100, 10})->sceneObject()->AddComponent<Slider>(def);
    slider->SetValue(3);
    EXPECT_EQ(slider->value(), 1);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->value(), 0);
}

// ---- dropdowns -------------------------------------------------------------------------------------------

class DropdownTest : public WidgetTest {
  protected:
    Dropdown* MakeMonths(int count) {
        Image* box = MakeImage("Month", root(), {0.5f, 0.5f}, {300, 60}, {0, 200});
        Text::Def caption;
        caption.text = "Month";
        Text* label = MakeRect("Caption", box->sceneObject(), {0.5f, 0.5f}, {280, 50})
                          ->sceneObject()
                          ->AddComponent<Text>(caption);
        Dropdown::Def def;
        def.captionText = label;
        def.showValueOnStart = false;
        for (int i = 0; i < count; ++i)
            def.options.push_back({"M" + std::to_string(i + 1), nullptr});
        def.list.itemHeight = 50;
        def.list.maxVisibleItems = 5;
        def.list.padding = 0;
        auto* d = box->sceneObject()->AddComponent<Dropdown>(def);
        d->onValueChanged().AddListener([this](int v) { changed.push_back(v); });
        d->onItemChosen().AddListener([this](int v) { chosen.push_back(v); });
        return d;
    }
    std::vector<int> changed, chosen;
};

// The prompt stays until the player picks; picking the first item (already the value) still shows it
// and is heard as a choice; the list closes after a pick and on a tap outside it.
TEST_F(DropdownTest, PickingAnItemSetsValueAndCaption) {
    Dropdown* d = MakeMonths(3);
    Tick();
    EXPECT_EQ(d->captionText()->text(), "Month");
    Click(270, 680);
    ASSERT_TRUE(d->isExpanded());
    // The list opens under the box: item 0 is just below its bottom edge at 680 - 30.
    Click(270, 650 - 25);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->captionText()->text(), "M1");
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(chosen, std::vector<int>{0});

    Click(270, 680);
    Click(270, 650 - 25 - 100);  // item 2
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->captionText()->text(), "M3");
    EXPECT_EQ(changed, std::vector<int>{2});

    Click(270, 680);
    Click(20, 20);  // outside the list
    Tick();
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value(), 2);

    // New option texts show at once once a value is shown; fewer options bring the value in range.
    d->SetOptions({{"January", nullptr}, {"February", nullptr}});
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(d->captionText()->text(), "February");
    EXPECT_EQ(changed, (std::vector<int>{2, 1}));
}

// Options filled in at run time leave a prompt in place.
TEST_F(DropdownTest, AddedOptionsKeepThePrompt) {
    Dropdown* d = MakeMonths(0);
    d->AddOptions({"January", "February"});
    Tick();
    EXPECT_EQ(d->captionText()->text(), "Month");
    EXPECT_EQ(d->options().size(), 2u);
}

// Twelve months in a list that shows five: it scrolls, and only what the viewport shows can be tapped.
TEST_F(DropdownTest, LongListsScrollAndClip) {
    Dropdown* d = MakeMonths(12);
    d->SetValueWithoutNotify(0);
    Tick();
    Click(270, 680);
    ASSERT_TRUE(d->isExpanded());
    SceneObject* item7 = d->listObject()->FindChild("Viewport/Content/Item 7");
    ASSERT_NE(item7, nullptr);
    // Item 7 is below the viewport (five items of 50 under 650): a tap where it would be hits nothing
    // of the list, so the list just closes.
    float below = 650 - 25 - 7 * 50;
    Click(270, below);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value(), 0);

    // Drag the list up by three items and hold still (so it does not glide on), then pick what shows
    // at the top.
    Click(270, 680);
    Drag({270, 500}, {270, 650}, 6, 40);
    Tick();
    Click(270, 650 - 25);
    EXPECT_EQ(d->value(), 3);
}

// ---- input fields ----------------------------------------------------------------------------------------

class InputFieldTest : public WidgetTest {
  protected:
    InputField* MakeField(InputField::ContentType type, int limit) {
        Image* box = MakeImage("Day", root(), {0.5f, 0.5f}, {300, 60});
        Text* text = MakeRect("Text", box->sceneObject(), {0.5f, 0.5f}, {280, 50})
                         ->sceneObject()
                         ->AddComponent<Text>();
        Image* placeholder =
            MakeImage("Placeholder", box->sceneObject(), {0.5f, 0.5f}, {280, 50}, {0, 0}, false);
        InputField::Def def;
        def.textComponent = text;
        def.placeholder = placeholder;
        def.contentType = type;
        def.characterLimit = limit;
        auto* f = box->sceneObject()->AddComponent<InputField>(def);
        f->onValueChanged().AddListener([this](const std::string& s) { values.push_back(s); });
        f->onEndEdit().AddListener([this](const std::string& s) { ended.push_back(s); });
        return f;
    }
    std::vector<std::string> values, ended;
};

TEST_F(InputFieldTest, TypingEditingAndEnding) {
    InputField* f = MakeField(InputField::ContentType::Standard, 0);
    Tick();
    EXPECT_TRUE(f->placeholder()->enabled());
    Click(270, 480);
    ASSERT_TRUE(f->isFocused());
    TextInput("Pingu");
    Tick();
    EXPECT_EQ(f->text(), "Pingu");
    EXPECT_EQ(f->textComponent()->text(), "Pingu");
    EXPECT_FALSE(f->placeholder()->enabled());
    Key(SDL_SCANCODE_BACKSPACE);
    Tick();
    Key(SDL_SCANCODE_BACKSPACE, false);
    Key(SDL_SCANCODE_HOME);
    Tick();
    TextInput("é");
    Tick();
    EXPECT_EQ(f->text(), "éPing");
    Key(SDL_SCANCODE_RIGHT);
    Key(SDL_SCANCODE_DELETE);
    Tick();
    EXPECT_EQ(f->text(), "éing") << "Delete removes the letter after the caret, a whole letter";
    EXPECT_EQ(values, (std::vector<std::string>{"Pingu", "Ping", "éPing", "éing"}));

    Key(SDL_SCANCODE_RETURN);
    Tick();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"éing"});
    TextInput("ignored");
    Tick();
    EXPECT_EQ(f->text(), "éing");

    // A tap elsewhere ends editing too.
    Click(270, 480);
    Click(20, 20);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

struct FilterCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    std::vector<std::string> typed;  // one frame each
    std::string expected;
};

class InputFilterTest : public InputFieldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFilterTest, KeepsToContentTypeAndLimit) {
    const FilterCase& c = GetParam();
    InputField* f = MakeField(c.type, c.limit);
    Tick();
    Click(270, 480);
    for (const std::string& t : c.typed) {
        TextInput(t);
        Tick();
    }
    EXPECT_EQ(f->text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputFilterTest,
    ::testing::Values(
        FilterCase{"DigitsOnly", InputField::ContentType::IntegerNumber, 0, {"1a9", "x", "0"}, "190"},
        FilterCase{"LeadingMinus", InputField::ContentType::IntegerNumber, 0, {"-", "1-2", "-"}, "-12"},
        FilterCase{"LimitCountsLetters", InputField::ContentType::Standard, 4, {"éé", "ééé"}, "éééé"},
        FilterCase{"YearLimit", InputField::ContentType::IntegerNumber, 4, {"19", "905"}, "1990"},
        FilterCase{"ControlCharactersDropped", InputField::ContentType::Standard, 0, {"a\tb\x7f"}, "ab"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// A listener that rewrites the text (a day field adding its leading zero) gets no second call for its
// own change, and the field shows the rewritten text.
TEST_F(InputFieldTest, ListenerMayRewriteTheText) {
    InputField* f = MakeField(InputField::ContentType::IntegerNumber, 2);
    f->onEndEdit().AddListener([f](const std::string& s) {
        if (s.size() == 1) f->SetText("0" + s);
    });
    int calls = 0;
    f->onValueChanged().AddListener([&](const std::string& s) {
        ++calls;
        if (s == "7") f->SetText("07");
    });
    f->SetText("7");
    EXPECT_EQ(f->text(), "07");
    EXPECT_EQ(f->textComponent()->text(), "07");
    EXPECT_EQ(calls, 1);
    f->SetText("123");  // the limit keeps two
    EXPECT_EQ(f->text(), "12");
}

// A pad steps a number field: an empty (or unreadable) one first takes its start value, and the number
// stays between zero and the most the limit's digits hold. Only number fields take the pad's steps.
struct PadStepCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    int start;
    const char* text;
    std::vector<int> steps;
    const char* expected;
};

class PadStepTest : public InputFieldTest, public ::testing::WithParamInterface<PadStepCase> {};

TEST_P(PadStepTest, StepsStayInRange) {
    const PadStepCase& c = GetParam();
    Image* box = MakeImage("Year", root(), {0.5f, 0.5f}, {300, 60});
    InputField::Def def;
    def.textComponent =
        MakeRect("Text", box->sceneObject(), {0.5f, 0.5f}, {280, 50})->sceneObject()->AddComponent<Text>();
    def.contentType = c.type;
    def.characterLimit = c.limit;
    def.padStartValue = c.start;
    def.text = c.text;
    auto* f = box->sceneObject()->AddComponent<InputField>(def);
    const bool number = c.type == InputField::ContentType::IntegerNumber;
    EXPECT_EQ(f->BeginPadEdit(), number);
    EXPECT_EQ(f->isPadEditing(), number);
    for (int step : c.steps)
        f->StepByPad(step);
    EXPECT_EQ(f->text(), c.expected);
    EXPECT_EQ(f->textComponent()->text(), c.expected);
    f->DeactivateInputField();  // leaving the field ends the pad's edit too
    EXPECT_FALSE(f->isPadEditing());
    EXPECT_EQ(f->text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadStepTest,
    ::testing::Values(
        PadStepCase{
            "EmptyTakesTheStartValue", InputField::ContentType::IntegerNumber, 4, 2000, "", {-1}, "2000"},
        PadStepCase{"ByOneAndByTen", InputField::ContentType::IntegerNumber, 3, 1, "7", {1, 1, -1, 10}, "18"},
        PadStepCase{"NeverBelowZero", InputField::ContentType::IntegerNumber, 3, 1, "5", {-10, -1}, "0"},
        PadStepCase{
            "WithinTheLimit", InputField::ContentType::IntegerNumber, 4, 2000, "9995", {10, 1}, "9999"},
        PadStepCase{
            "ALoneMinusStartsAfresh", InputField::ContentType::IntegerNumber, 4, 2000, "-", {1}, "2000"},
        PadStepCase{"TextIsNotStepped", InputField::ContentType::Standard, 0, 0, "ab", {1}, "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
