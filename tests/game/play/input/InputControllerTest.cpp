/*
 * Drives InputController, the facade that merges on-screen joysticks, keyboard and pad into one
 * indexed answer, with real SDL events, and checks what it reports. The tests build joysticks by
 * hand or a whole HUD through BuildHud, push events with Finger, Key or VirtualPad, and run Tick
 * so that the engine takes them in before the facade is asked. A Tick is also needed after
 * building, because the joystick list is filled on the first frame. For joystick 0 the sources
 * rank: the on-screen joystick while held, then keys and bound pad buttons, then the stick.
 * HudButtonsTest extends the fixture with throw, slide and pause buttons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/input/CorvaneJoystick.h"
#include "game/play/input/InputController.h"
#include "scenes/JoystickBuilder.h"
#include "tests/game/play/input/InputFixture.h"
#include "tests/support/VirtualPad.h"

namespace floe::test {
namespace {

using engine::Vector2;
using Mode = InputController::JoystickMode;
using Dir = JoystickDirection;

// Adds a canvas and the joystick builders to InputFixture. Finger offsets in the tests are read
// against the 30 px knob travel: 15 px off the centre is an axis value of 15 / 30 = 0.5.
class InputControllerTest : public InputFixture {
  protected:
    void SetUp() override {
        // The base goes first: it starts SDL and the engine that the canvas is created in.
        InputFixture::SetUp();
        // At scale 1 a canvas unit is one view pixel, so the positions given to MakeJoystick and
        // MakeButton can be reused as finger positions.
        _canvas = MakeCanvas(1);
    }

    // A joystick with the default configuration (tap radius 36 px, knob travel 30 px) centred at `at`.
    CorvaneJoystick* MakeJoystick(const std::string& name, Vector2 at,
                                  JoystickConfiguration::JoystickInputType type = {}) {
        // Anchored to the canvas corner (0, 0), so that `at` counts from the bottom left, the same
        // origin that Finger uses.
        engine::RectTransform* rect = MakeRect(name, _canvas->sceneObject(), {0, 0}, {60, 60}, at);
        CorvaneJoystick::Def def;
        def.joystickConfiguration = JoystickConfiguration{};
        def.joystickConfiguration->JoystickType = type;
        // Anchored to the middle of the joystick with no offset: the knob rests at the centre that
        // the axes are measured from.
        def.joystickKnobRectTransform = MakeRect("Knob", rect->sceneObject(), {0.5f, 0.5f}, {20, 20}, {});
        return rect->sceneObject()->AddComponent<CorvaneJoystick>(def);
    }
    // Either joystick may be given whatever the mode is. The mode decides which of them enter the
    // list, so a second joystick passed in single mode is left out of it.
    InputController* MakeFacade(Mode mode, CorvaneJoystick* primary, CorvaneJoystick* secondary = nullptr) {
        InputController::Def def;
        def.joystickMode = mode;
        def.primaryJoystick = primary;
        def.secondaryJoystick = secondary;
        return engine::SceneObject::Create("InputController")->AddComponent<InputController>(def);
    }
    // The HUD joystick and its facade as the game builds them (joystick centre at (90, 90)).
    JoystickBuild BuildHud() {
        engine::Engine::ConstructionScope scope;
        JoystickBuilderDef def;
        def.configuration = JoystickConfiguration{};
        def.margin = {60, 60};
        return BuildJoystick(*_canvas->sceneObject()->rectTransform(), def);
    }

    // Belongs to the current engine's scene. SetUp makes a new one, so a pointer taken before a
    // TearDown must not be used after it.
    engine::Canvas* _canvas = nullptr;
};

// Walks the three modes on the same two joysticks. With no joystick to serve, the unassigned mode
// ends with an empty list and the facade's own scene object switched off.
TEST_F(InputControllerTest, ModesFillTheListOnTheFirstFrameAndIndexTheirJoysticks) {
    struct Row {
        Mode mode;
        size_t joysticks;
        bool stillActive;
    };
    const Row rows[] = {
        {Mode::SingleJoystick, 1, true}, {Mode::DualJoystick, 2, true}, {Mode::Unassigned, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        // Each row gets a fresh engine. The calls stay balanced: this TearDown closes the SetUp
        // that gtest ran (or the previous row's), and gtest's final TearDown closes the last
        // row's.
        TearDown();
        SetUp();
        CorvaneJoystick* left = MakeJoystick("Left", {100, 100});
        CorvaneJoystick* right = MakeJoystick("Right", {440, 100});
        InputController* input = MakeFacade(row.mode, left, right);
        EXPECT_EQ(InputController::Instance(), input);
        EXPECT_TRUE(input->ActiveJoystickList().empty()) << "nothing before the first frame";
        Tick();
        ASSERT_EQ(input->ActiveJoystickList().size(), row.joysticks);
        EXPECT_EQ(input->sceneObject()->activeSelf(), row.stillActive);
        if (row.joysticks == 0) continue;

        EXPECT_EQ(input->ActiveJoystickList()[0], left) << "index 0 is the primary joystick";
        // The fingers land in the opposite order to the joysticks: finger 0 is on the right one
        // and finger 1 on the left. The index passed to the facade must follow the joystick list
        // and not the finger. The right joystick reads (425 - 440) / 30 = -0.5 on x, the left one
        // (115 - 100) / 30 = 0.5 on y.
        Finger(SDL_FINGERDOWN, 0, {440 - 15, 100});
        Finger(SDL_FINGERDOWN, 1, {100, 100 + 15});
        Tick();
        EXPECT_EQ(input->HasInput(0), left->HasInput());
        EXPECT_TRUE(input->HasInput(0));
        EXPECT_FLOAT_EQ(input->GetYAxis(0), 0.5f);
        EXPECT_EQ(input->GetXAxis(0), 0);
        if (row.joysticks == 2) {
            EXPECT_TRUE(input->HasInput(1));
            EXPECT_FLOAT_EQ(input->GetXAxis(1), -0.5f);
            // Disabling by index must reach that joystick alone, so both are checked. The left one
            // has to stay enabled for the steps on index 0 that follow.
            input->DisableJoystick(1);
            EXPECT_FALSE(right->JoystickEnabled());
            EXPECT_TRUE(left->JoystickEnabled());
        }
        // The finger is still down here, and no frame runs before the check: the reset has to drop
        // the input at once.
        input->ResetJoystick(0);
        EXPECT_FALSE(left->HasInput());
        input->DisableJoystick(0);
        EXPECT_FALSE(left->JoystickEnabled());
        input->EnableJoystick(0);
        EXPECT_TRUE(left->JoystickEnabled());
    }
}

TEST_F(InputControllerTest, DirectionsComeFromTheIndexedJoystick) {
    CorvaneJoystick* pad = MakeJoystick("Pad", {100, 100}, JoystickConfiguration::JoystickInputType::DPad);
    InputController* input = MakeFacade(Mode::SingleJoystick, pad);
    Tick();
    // The y axis points up, so 20 px less is below the centre and the D-pad answers Down.
    Finger(SDL_FINGERDOWN, 0, {100, 100 - 20});
    Tick();
    EXPECT_EQ(input->GetJoystickDirection(0), Dir::Down);
}

// An index outside the list answers 0, false and None and is logged once, instead of reading past it.
TEST_F(InputControllerTest, AnIndexOutsideTheListAnswersNothingAndIsLoggedOnce) {
    TempDir dir;
    std::string previous = engine::Application::persistentDataPath();
    // The path is switched before DebugFile is created, so that its log goes to the temporary
    // folder, where the end of the test reads it back. The path is a static setting and is put
    // back on the last line.
    engine::Application::SetPersistentDataPath(dir.str());
    engine::SceneObject::Create("Debug")->AddComponent<DebugFile>();

    CorvaneJoystick* only = MakeJoystick("Only", {100, 100});
    InputController* input = MakeFacade(Mode::SingleJoystick, only);
    // With an empty list even index 0 is out of range. This call therefore counts towards the
    // single log line as well.
    EXPECT_FALSE(input->HasInput(0)) << "before the first frame the list is empty";
    Tick();
    // Gives the one real joystick input, so that an out-of-range call that fell through to it
    // would show up as a non-zero answer or as lost input.
    Finger(SDL_FINGERDOWN, 0, {110, 100});
    Tick();
    ASSERT_TRUE(input->HasInput(0));
    // 1 is the first index past the one-item list, -1 is below it and 7 is far past it. Seven
    // calls for each of three indices, plus the one before the first frame, make 22 bad lookups
    // that may leave one message between them.
    for (int index : {1, -1, 7}) {
        EXPECT_FALSE(input->HasInput(index));
        EXPECT_EQ(input->GetXAxis(index), 0);
        EXPECT_EQ(input->GetYAxis(index), 0);
        EXPECT_EQ(input->GetJoystickDirection(index), Dir::None);
        input->DisableJoystick(index);
        input->ResetJoystick(index);
        input->EnableJoystick(index);
    }
    EXPECT_TRUE(only->HasInput()) << "the joystick in the list is untouched";

    std::string log = ReadFile(dir.path() / "Debug.dat");
    size_t first = log.find("no joystick at index");
    EXPECT_NE(first, std::string::npos) << log;
    // Searching from one past the first hit finds a second message if there is one. If there was
    // no first hit, npos + 1 wraps to 0 and the whole log is searched, which finds nothing again;
    // the check above is the one that fails then.
    EXPECT_EQ(log.find("no joystick at index", first + 1), std::string::npos) << "logged once:\n" << log;
    engine::Application::SetPersistentDataPath(previous);
}

// ---- keyboard ---------------------------------------------------------------------------------------

TEST_F(InputControllerTest, KeysSteerJoystickZeroNormalised) {
    // `input` is what HasInput must say while the keys are held, `axes` the direction they add up
    // to after normalising.
    struct Row {
        std::vector<SDL_Scancode> keys;
        bool input;
        Vector2 axes;
    };
    // 1 / sqrt(2). Two keys at right angles add up to (1, 1), of length 1.414; divided by that
    // length each axis is 0.7071, so that a diagonal is no stronger than a single key.
    const float d = 0.70710678f;
    const Row rows[] = {
        {{SDL_SCANCODE_W}, true, {0, 1}},
        {{SDL_SCANCODE_S}, true, {0, -1}},
        {{SDL_SCANCODE_A}, true, {-1, 0}},
        {{SDL_SCANCODE_RIGHT}, true, {1, 0}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, true, {d, d}},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, true, {-d, d}},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_D}, true, {d, -d}},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, false, {0, 0}},  // opposite keys cancel
        {{SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_RIGHT}, true, {1, 0}},
        {{SDL_SCANCODE_SPACE}, false, {0, 0}},
    };
    JoystickBuild hud = BuildHud();
    InputController& input = *hud.inputController;
    Tick();
    // All rows share one HUD, so each must end with its keys released and a frame run; a key left
    // down would add to the next row's sum. With W, S and Right held, the vertical pair cancels
    // and (1, 0) remains.
    for (const Row& row : rows) {
        for (SDL_Scancode k : row.keys)
            Key(k, true);
        Tick();
        EXPECT_EQ(input.HasInput(0), row.input) << row.keys.size() << " keys, first " << row.keys[0];
        EXPECT_NEAR(input.GetXAxis(0), row.axes.x, 1e-5f);
        EXPECT_NEAR(input.GetYAxis(0), row.axes.y, 1e-5f);
        // The facade reports the keys while the joystick itself reports nothing: keys are added at
        // the facade and never moved into the joystick's state.
        EXPECT_FALSE(hud.joystick->HasInput()) << "keys leave the on-screen joystick alone";
        for (SDL_Scancode k : row.keys)
            Key(k, false);
        Tick();
        EXPECT_FALSE(input.HasInput(0));
    }
}

TEST_F(InputControllerTest, TheHeldJoystickWinsAndKeysFollowTheJoysticksRules) {
    JoystickBuild hud = BuildHud();
    InputController& input = *hud.inputController;
    Tick();
    Key(SDL_SCANCODE_W, true);
    // W is already held and would give y = 1. The finger is 15 px right of the centre, so (0.5, 0)
    // shows that the sources are ranked and not added together.
    Finger(SDL_FINGERDOWN, 0, {90 + 15, 90});
    Tick();
    EXPECT_FLOAT_EQ(input.GetXAxis(0), 0.5f) << "the on-screen joystick wins while held";
    EXPECT_EQ(input.GetYAxis(0), 0);
    Finger(SDL_FINGERUP, 0, {90 + 15, 90});
    Tick(2);
    EXPECT_EQ(input.GetYAxis(0), 1) << "then the keys steer";

    // No frame runs between changing the run state and asking, here or in the checks below, so the
    // facade has to work out its answer at the time of the call.
    SetGamePlaying(false);
    EXPECT_FALSE(input.HasInput(0)) << "out of play the keys do not steer, as the joystick does not";
    // A tutorial on top lets input through only for a caller that passes allowDuringTutorial. The
    // HUD's default configuration is expected not to, so the answer stays false.
    SetTutorialOnTop(true);
    EXPECT_FALSE(input.HasInput(0));
    // With the game playing again, the tutorial flag left on above no longer matters: the run
    // accepts input on gamePlaying alone.
    SetGamePlaying(true);

    input.DisableJoystick(0);
    EXPECT_FALSE(input.HasInput(0)) << "a disabled joystick takes its keys with it";
    EXPECT_EQ(input.GetYAxis(0), 0);
    input.EnableJoystick(0);
    // W has been down since the start of the test, so enabling the joystick is enough to bring its
    // input back.
    EXPECT_TRUE(input.HasInput(0));
}

// In dual mode the keyboard belongs to the first joystick. The second is in the list and enabled,
// yet must stay at zero.
TEST_F(InputControllerTest, KeysReachOnlyJoystickZero) {
    CorvaneJoystick* left = MakeJoystick("Left", {100, 100});
    CorvaneJoystick* right = MakeJoystick("Right", {440, 100});
    InputController* input = MakeFacade(Mode::DualJoystick, left, right);
    Tick();
    Key(SDL_SCANCODE_D, true);
    Tick();
    EXPECT_TRUE(input->HasInput(0));
    EXPECT_FALSE(input->HasInput(1));
    EXPECT_EQ(input->GetXAxis(1), 0);
}

// ---- game controllers -------------------------------------------------------------------------------

TEST_F(InputControllerTest, TheLeftStickSteersBeyondItsDeadZoneWhilePluggedIn) {
    JoystickBuild hud = BuildHud();
    InputController& input = *hud.inputController;
    Tick();
    // The expected values in the rows below are worked out from this dead zone and must change
    // along with it.
    ASSERT_FLOAT_EQ(input.GamepadDeadZone(), 0.2f);
    {
        VirtualPad pad;
        Tick();
        ASSERT_EQ(engine::Input::gamepadCount(), 1) << "plugged in mid-run";

        struct Row {
            Vector2 stick;
            bool input;
            Vector2 axes;
        };
        // The dead zone is taken off the length of the push, not off each axis. (0.1, 0.1) has
        // length 0.141, under 0.2, and gives nothing. (0.6, 0) gives (0.6 - 0.2) / (1 - 0.2) =
        // 0.5. (-0.6, 0.8) has length 1 and comes through unchanged, where a dead zone for each
        // axis would have bent it to (-0.5, 0.75).
        const Row rows[] = {
            {{0.1f, 0.1f}, false, {0, 0}},  // inside the dead zone
            {{0.6f, 0}, true, {0.5f, 0}},   // the range beyond it stretched to 0..1
            {{0, -1}, true, {0, -1}},
            {{-0.6f, 0.8f}, true, {-0.6f, 0.8f}},  // full push keeps its direction
        };
        for (const Row& row : rows) {
            pad.Stick(row.stick);
            Tick();
            EXPECT_EQ(input.HasInput(0), row.input) << row.stick.x << ", " << row.stick.y;
            // SDL carries stick positions as 16-bit integers, so the values come back slightly
            // rounded and need a wider tolerance than the keys.
            EXPECT_NEAR(input.GetXAxis(0), row.axes.x, 1e-3f);
            EXPECT_NEAR(input.GetYAxis(0), row.axes.y, 1e-3f);
        }

        // The stick is still pushed to (-0.6, 0.8) by the last row and stays there until it is
        // unplugged. Keyboard and finger must each win outright, and the stick's 0.8 must return
        // once both are let go.
        Key(SDL_SCANCODE_D, true);
        Tick();
        EXPECT_EQ(input.GetXAxis(0), 1) << "the keyboard comes before the pad";
        EXPECT_EQ(input.GetYAxis(0), 0);
        Key(SDL_SCANCODE_D, false);
        Finger(SDL_FINGERDOWN, 0, {90, 90 - 15});
        Tick();
        EXPECT_FLOAT_EQ(input.GetYAxis(0), -0.5f) << "the on-screen joystick comes first";
        Finger(SDL_FINGERUP, 0, {90, 90 - 15});
        Tick(2);
        EXPECT_NEAR(input.GetYAxis(0), 0.8f, 1e-3f);

        // Unplugged with the stick still pushed: the last position read must not go on steering.
        pad.Unplug();
        Tick();
        EXPECT_EQ(engine::Input::gamepadCount(), 0);
        EXPECT_FALSE(input.HasInput(0)) << "unplugged in mid-push";
    }
    // The first pad was destroyed at the end of the block above, so this is a new device and the
    // facade has to pick it up without being rebuilt.
    VirtualPad again;
    Tick();
    again.Stick({0, 1});
    Tick();
    EXPECT_TRUE(input.HasInput(0)) << "plugged in again";
    EXPECT_NEAR(input.GetYAxis(0), 1, 1e-3f);
}

// The pad buttons bound to steering (the D-pad unless the player rebound them) steer like keys: before
// the stick, and only the ones bound now.
TEST_F(InputControllerTest, TheBoundPadButtonsSteerBeforeTheStick) {
    // The rebind below writes the controls file: into a folder of this test's own.
    TempDir dir;
    const std::string previous = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.str());
    JoystickBuild hud = BuildHud();
    InputController& input = *hud.inputController;
    VirtualPad pad;
    Tick();
    // The stick points straight down, so any share of it in the D-pad's answer would show up as a
    // y other than 0.
    pad.Stick({0, -1});
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Tick();
    EXPECT_EQ(input.GetXAxis(0), 1) << "the D-pad comes before the stick";
    EXPECT_EQ(input.GetYAxis(0), 0);
    // Right is still held. Up joins it and the pair is normalised to 0.7071 on each axis, as two
    // keys are.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Tick();
    EXPECT_NEAR(input.GetXAxis(0), 0.70710678f, 1e-5f);
    EXPECT_NEAR(input.GetYAxis(0), 0.70710678f, 1e-5f);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    // Centred, so that the checks for no input from here on cannot be upset by the stick.
    pad.Stick({});
    Tick();
    EXPECT_FALSE(input.HasInput(0));

    // An action holds two key slots and one pad button. Setting it replaces the whole entry: L
    // goes in the first slot, the second is left empty with SDL_SCANCODE_UNKNOWN, and the D-pad
    // and D give way to Y and L.
    ControlBindings mine = input.Bindings();
    mine.Set(ControlBindings::Action::SteerRight,
             {{SDL_SCANCODE_L, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_Y});
    // Takes effect on the running facade without rebuilding the HUD, and also writes
    // Controls.json, which is looked for at the end.
    input.SetBindings(mine);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Tick();
    EXPECT_FALSE(input.HasInput(0)) << "the D-pad still steers right after the rebind";
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
    Tick();
    EXPECT_EQ(input.GetXAxis(0), 1);
    // Y is released in the same frame as D goes down, so the next answer can come from D alone.
    pad.Button(SDL_CONTROLLER_BUTTON_Y, false);
    Key(SDL_SCANCODE_D, true);
    Tick();
    EXPECT_FALSE(input.HasInput(0)) << "D still steers right after the rebind";
    Key(SDL_SCANCODE_D, false);
    Key(SDL_SCANCODE_L, true);
    Tick();
    EXPECT_EQ(input.GetXAxis(0), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Controls.json"));
    engine::Application::SetPersistentDataPath(previous);
}

// ---- throw, slide and pause -------------------------------------------------------------------------

class HudButtonsTest : public InputControllerTest {
  protected:
    // The pad is created after the base SetUp because that is where SDL's game controller part is
    // started. The closing Tick runs the first frame with the buttons already handed over.
    void SetUp() override {
        InputControllerTest::SetUp();
        _pad.emplace();
        _throw = MakeButton("Throw", {440, 120}, _throws);
        _slide = MakeButton("Slide", {440, 280}, _slides);
        _pause = MakeButton("Pause", {480, 900}, _pauses);
        _hud = BuildHud();
        _hud.inputController->SetHudButtons(_throw, _slide, _pause);
        Tick();
    }
    engine::Button* MakeButton(const std::string& name, Vector2 at, int& clicks) {
        engine::RectTransform* rect = MakeRect(name, _canvas->sceneObject(), {0, 0}, {120, 120}, at);
        rect->sceneObject()->AddComponent<engine::Image>();
        auto* button = rect->sceneObject()->AddComponent<engine::Button>();
        // The listener keeps a reference to the counter. The counters are members of the fixture,
        // so they outlive the buttons, which go with the engine in TearDown.
        button->onClick().AddListener([&clicks] { ++clicks; });
        return button;
    }
    // The pad has to go first: the base TearDown shuts down the SDL game controller part that the
    // pad depends on.
    void TearDown() override {
        _pad.reset();
        InputControllerTest::TearDown();
    }
    // Presses and releases every bound input of one device. The keyboard half has nothing for
    // pause, so it leaves _pauses as it was.
    void PressAll(bool withKeys) {
        if (withKeys) {
            Key(SDL_SCANCODE_SPACE, true);
            Key(SDL_SCANCODE_LSHIFT, true);
        } else {
            _pad->Button(SDL_CONTROLLER_BUTTON_A, true);
            _pad->Button(SDL_CONTROLLER_BUTTON_B, true);
            _pad->Button(SDL_CONTROLLER_BUTTON_START, true);
        }
        Tick();
        Tick();  // held keys and buttons press once
        if (withKeys) {
            Key(SDL_SCANCODE_SPACE, false);
            Key(SDL_SCANCODE_LSHIFT, false);
        } else {
            _pad->Button(SDL_CONTROLLER_BUTTON_A, false);
            _pad->Button(SDL_CONTROLLER_BUTTON_B, false);
            _pad->Button(SDL_CONTROLLER_BUTTON_START, false);
        }
        // The release needs a frame of its own, so that the next PressAll starts with everything
        // up and counts as a new press.
        Tick();
    }

    std::optional<VirtualPad> _pad;
    int _throws = 0, _slides = 0, _pauses = 0;
    engine::Button *_throw = nullptr, *_slide = nullptr, *_pause = nullptr;
    JoystickBuild _hud;
};

// The counters are not reset between the two rounds: throw and slide go to 1 by key and to 2 by
// pad, while pause moves only in the pad round.
TEST_F(HudButtonsTest, KeysAndPadButtonsPressTheHudButtonsOnce) {
    PressAll(true);
    EXPECT_EQ(_throws, 1);
    EXPECT_EQ(_slides, 1);
    EXPECT_EQ(_pauses, 0) << "Escape is the back key; no key of ours pauses";
    PressAll(false);
    EXPECT_EQ(_throws, 2);
    EXPECT_EQ(_slides, 2);
    EXPECT_EQ(_pauses, 1);
}

// A key stands in for a tap: what stops a tap stops the key.
TEST_F(HudButtonsTest, AButtonThatATapCouldNotPressIsNotPressedByItsKey) {
    _throw->SetInteractable(false);
    _slide->sceneObject()->SetActive(false);
    PressAll(true);
    EXPECT_EQ(_throws, 0) << "not interactable (during a slide or the start animation)";
    EXPECT_EQ(_slides, 0) << "hidden";
    _throw->SetInteractable(true);
    _slide->sceneObject()->SetActive(true);

    // An overlay on a canvas above (the pause screen's dimming background) covers the HUD.
    engine::Canvas::Def overDef;
    // Sorted above the HUD canvas. The shade is made with no size and then stretched over its
    // whole canvas, so it covers all three buttons.
    overDef.sortOrder = 10;
    engine::SceneObject* over = engine::SceneObject::CreateWithRect("Overlay Canvas");
    over->AddComponent<engine::Canvas>(overDef);
    engine::RectTransform* shade = MakeRect("Background", over, {0, 0}, {0, 0}, {});
    shade->Stretch();
    shade->sceneObject()->AddComponent<engine::Image>();
    PressAll(true);
    PressAll(false);
    EXPECT_EQ(_throws, 0);
    EXPECT_EQ(_slides, 0);
    EXPECT_EQ(_pauses, 0);

    // The counts are exactly 1 after several blocked presses, so those presses were dropped and
    // not saved up for when the overlay goes.
    over->SetActive(false);
    PressAll(false);
    EXPECT_EQ(_throws, 1);
    EXPECT_EQ(_pauses, 1);
}

}  // namespace
}  // namespace floe::test
