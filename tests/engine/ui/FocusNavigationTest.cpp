// Keys and pads in the menus: the focus the event system keeps, moved and pressed by real SDL key and
// controller events through the event pump.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/support/UiFixture.h"

namespace {

using engine::Button;
using engine::SceneObject;
using engine::SelectionScope;

// Made after the event system, as the game's screens are: what the rest of the frame still sees of a key.
class KeyProbe : public engine::Component {
  public:
    bool enterSeen = false, padASeen = false;

  protected:
    void Update() override {
        enterSeen = enterSeen || engine::Input::GetKeyDown(SDL_SCANCODE_RETURN);
        for (int i = 0; i < engine::Input::gamepadCount(); ++i)
            padASeen = padASeen || engine::Input::GetGamepad(i)->GetButtonDown(SDL_CONTROLLER_BUTTON_A);
    }
};

// Without keys the screens are looked at every few frames; this many frames is sure to include a look.
constexpr int kLook = 6;

class FocusNavigationTest : public floe::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        _events = StartEvents();
        _canvas = MakeCanvas("Canvas")->sceneObject();
    }

    // A screen of buttons in a column from the top, 200 px apart, named prefix + 0, 1, ...
    SceneObject* Screen(const std::string& prefix, int count, SelectionScope::Def keys = {}, float x = 270) {
        SceneObject* screen =
            MakeRect(prefix + "Screen", _canvas, {0, 0}, {540, 960}, {270, 480})->sceneObject();
        for (int i = 0; i < count; ++i) {
            std::string name = prefix + std::to_string(i);
            MakeImage(name, screen, {0, 0}, {200, 100}, {x, 800 - 200.0f * i});
            SceneObject* o = SceneObject::Find(name);
            o->AddComponent<Button>()->onClick().AddListener([this, name] { _clicks.push_back(name); });
        }
        screen->AddComponent<SelectionScope>(keys);
        return screen;
    }
    std::string Focused() const {
        SceneObject* o = _events->currentSelected();
        return o ? o->name() : "";
    }
    void Press(SDL_Scancode key, int holdFrames = 0) {
        Key(key, true);
        Tick(1 + holdFrames);
        Key(key, false);
        Tick();
    }
    void PadAxis(float x, float y) {
        for (auto [axis, v] :
             {std::pair{SDL_CONTROLLER_AXIS_LEFTX, x}, std::pair{SDL_CONTROLLER_AXIS_LEFTY, -y}}) {
            SDL_Event e{};
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.which = 7;
            e.caxis.axis = static_cast<Uint8>(axis);
            e.caxis.value = static_cast<Sint16>(v * 32767);
            SDL_PushEvent(&e);
        }
    }
    void PadButton(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 7;
        e.cbutton.button = static_cast<Uint8>(b);
        SDL_PushEvent(&e);
    }

    engine::EventSystem* _events = nullptr;
    SceneObject* _canvas = nullptr;
    std::vector<std::string> _clicks;
};

// A key the focus used is gone for the rest of the frame, unless the screen shares the run's keys.
TEST_F(FocusNavigationTest, AKeyThatPressedTheFocusIsTakenUnlessTheScreenSharesIt) {
    KeyProbe* probe = SceneObject::Create("Probe")->AddComponent<KeyProbe>();
    for (bool shares : {false, true}) {
        SCOPED_TRACE(shares ? "shares its keys" : "takes its keys");
        SelectionScope::Def keys;
        keys.sharesKeys = shares;
        SceneObject* screen = Screen("Menu ", 2, keys);
        _clicks.clear();
        probe->enterSeen = probe->padASeen = false;
        RunFor(0.5f);  // past the moment a screen ignores presses after it opens
        EXPECT_EQ(Focused(), "Menu 0");
        Press(SDL_SCANCODE_RETURN);
        PadButton(SDL_CONTROLLER_BUTTON_A, true);
        Tick();
        PadButton(SDL_CONTROLLER_BUTTON_A, false);
        Tick();
        EXPECT_EQ(_clicks, (std::vector<std::string>{"Menu 0", "Menu 0"}));
        EXPECT_EQ(probe->enterSeen, shares);
        EXPECT_EQ(probe->padASeen, shares);
        SceneObject::Destroy(screen);
        Tick();
    }
}

// A dialog over a screen keeps the focus inside itself and gives the screen back its control on closing;
// a screen that was hidden opens on its first control again.
TEST_F(FocusNavigationTest, ADialogKeepsTheFocusAndGivesItBack) {
    SceneObject* menu = Screen("Menu ", 3);
    SceneObject* dialog = Screen("Dialog ", 2, {}, 400);
    dialog->SetActive(false);
    Tick();
    Press(SDL_SCANCODE_DOWN);  // shows the focus
    Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Focused(), "Menu 1");

    dialog->SetActive(true);
    Tick();
    EXPECT_EQ(Focused(), "Dialog 0");
    for (const char* expected : {"Dialog 1", "Dialog 1"}) {
        Press(SDL_SCANCODE_DOWN);
        EXPECT_EQ(Focused(), expected) << "never down to the menu's buttons beside it";
    }
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Focused(), "Dialog 1");

    dialog->SetActive(false);
    Tick();
    EXPECT_EQ(Focused(), "Menu 1");

    menu->transform().SetLocalScale({0, 0, 1});  // the screen animator's hidden panel
    Tick(kLook);
    EXPECT_EQ(Focused(), "");
    menu->transform().SetLocalScale({1, 1, 1});
    Tick(kLook);
    EXPECT_EQ(Focused(), "Menu 0");
}

// Held arrows and a pushed stick repeat after a delay; a stick inside its dead zone does nothing.
TEST_F(FocusNavigationTest, HeldMovesRepeatAfterADelayAndTheStickHasADeadZone) {
    Screen("Menu ", 4);
    Tick();
    Press(SDL_SCANCODE_DOWN);  // shows the focus
    Key(SDL_SCANCODE_DOWN, true);
    Tick();
    EXPECT_EQ(Focused(), "Menu 1");
    Tick(static_cast<int>(0.4f / floe::test::kStep));  // within the repeat delay
    EXPECT_EQ(Focused(), "Menu 1");
    Tick(static_cast<int>(0.2f / floe::test::kStep));
    EXPECT_EQ(Focused(), "Menu 3") << "one repeat after the delay, then every 0.12 s";
    Key(SDL_SCANCODE_DOWN, false);
    Tick();

    PadAxis(0, 0.3f);
    Tick(10);
    EXPECT_EQ(Focused(), "Menu 3");
    PadAxis(0, 0.9f);
    Tick();
    EXPECT_EQ(Focused(), "Menu 2");
    PadAxis(0, 0);
    Tick();
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Tick();
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    Tick();
    EXPECT_EQ(Focused(), "Menu 1");
}

// Sliders step with left and right and keep their value on Enter; toggles flip on Enter.
TEST_F(FocusNavigationTest, SlidersStepAndTogglesFlip) {
    SceneObject* screen = MakeRect("Screen", _canvas, {0, 0}, {540, 960}, {270, 480})->sceneObject();
    MakeImage("Slider", screen, {0.5f, 0.5f}, {300, 60}, {0, 200});
    engine::Slider::Def sd;
    sd.value = 0.5f;
    auto* slider = SceneObject::Find("Slider")->AddComponent<engine::Slider>(sd);
    MakeImage("Toggle", screen, {0.5f, 0.5f}, {120, 60}, {0, 0});
    auto* toggle = SceneObject::Find("Toggle")->AddComponent<engine::Toggle>();
    SelectionScope::Def keys;
    keys.firstSelected = slider->sceneObject();
    screen->AddComponent<SelectionScope>(keys);
    RunFor(0.5f);
    Press(SDL_SCANCODE_RIGHT);  // shows the focus
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    Press(SDL_SCANCODE_LEFT);
    Press(SDL_SCANCODE_LEFT);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f) << "not a tap at its centre";
    Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Focused(), "Toggle");
    ASSERT_TRUE(toggle->isOn());
    Press(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(toggle->isOn());
    Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(toggle->isOn());
}

// A mouse press takes the focus away (and hides it); the next key brings it back without moving it.
TEST_F(FocusNavigationTest, TheMouseTakesTheFocusAwayAndAKeyBringsItBack) {
    Screen("Menu ", 3);
    Tick();
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Focused(), "Menu 1");
    EXPECT_TRUE(_events->navigator().shown());
    Click(10, 10);
    EXPECT_FALSE(_events->navigator().shown());
    EXPECT_EQ(Focused(), "");
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focused(), "Menu 0");
    EXPECT_TRUE(_events->navigator().shown());
}

}  // namespace
