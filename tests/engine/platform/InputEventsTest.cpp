/*
 * Feeds made-up SDL events through the engine's event phase and checks what Input, WindowSignals
 * and Letterbox make of them. The helpers queue events, and nothing changes until Tick lets the
 * EventPump module drain the queue. Input's per-frame facts, such as a key going down, therefore
 * describe what arrived since the previous tick. The order of pushes and ticks is thus the
 * substance of each test: events pushed together share a frame, and an extra Tick shows what
 * fades.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/WindowSignals.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// Real SDL events pushed onto SDL's queue and drained by the engine's event phase, as in the game.
// The window is 1000 x 960 points on a display of 2 pixels per point: the 9:16 view is 1080 x 1920
// pixels with bars of 460 pixels on either side.
class InputEvents : public EngineFixture {
  protected:
    void SetUp() override {
        // SDL picks its video driver during init, so the hint has to come before it; the dummy
        // driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        EngineFixture::SetUp();
        Input::SetLetterbox(engine::Letterbox::Fit(1000, 960, 2000, 1920));
        // From here on a tick drains SDL's queue. The pump is a member of the fixture and the
        // engine is given just its address.
        _engine->AddModule(&_pump);
    }
    void TearDown() override {
        // The engine must let go of the pump before the base class takes the engine down, and SDL
        // stays up until both are finished.
        _engine->RemoveModule(&_pump);
        EngineFixture::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // SDL copies the event into its queue, so a local one will do. A result of 1 means it was
    // queued; 0 would mean that a filter dropped it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    // Positions are in window points, not pixels. Motion and button data share storage in
    // SDL_Event, so just the member that fits the type is filled in, and the button is ignored for
    // motion.
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button;
        }
        Push(e);
    }
    // Touch coordinates are 0..1 across the window.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        // The id is SDL's own finger number, which may be any value; Input hands out small ids of
        // its own.
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        Push(e);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }

    engine::EventPump _pump;
};

::testing::AssertionResult Near(Vector2 a, Vector2 b) {
    // A hundredth of a pixel absorbs the rounding of float scaling yet still catches an offset of
    // one pixel.
    if (std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") instead of (" << b.x << ", " << b.y << ")";
}

TEST_F(InputEvents, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Tick();
    EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_SPACE));
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);  // key repeat while held
    Tick();
    EXPECT_FALSE(Input::GetKeyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_SPACE));
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Tick();
    EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_SPACE));
    Tick();
    EXPECT_FALSE(Input::GetKeyUp(SDL_SCANCODE_SPACE));

    // A tap shorter than a frame is still seen.
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    // Both events fall into one frame, so the press and the release must be reported together;
    // keeping just the final state would lose the tap.
    Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    Tick();
    // The Escape key doubles as the back key.
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_ESCAPE));
    Tick();
    EXPECT_FALSE(Input::backKeyDown());
}

TEST_F(InputEvents, LosingFocusReleasesHeldKeysAndTellsListeners) {
    std::vector<bool> focus, visible;
    engine::WindowSignals::OnFocusChanged([&](bool f) { focus.push_back(f); });
    engine::WindowSignals::OnVisibilityChanged([&](bool v) { visible.push_back(v); });
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    Tick();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    // The repeated loss is deliberate: listeners hear about changes, so the list below holds a
    // single false for it.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Tick();
    // No key-up event was pushed. The release comes from losing focus, without which a key let go
    // in another window would stay held.
    EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_LEFT));
    EXPECT_FALSE(engine::WindowSignals::focused());
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Tick();
    EXPECT_EQ(focus, (std::vector<bool>{false, true})) << "each change heard once";
    // Visibility follows minimising and restoring, apart from focus, so each list has its own pair
    // of changes.
    EXPECT_EQ(visible, (std::vector<bool>{false, true}));
}

TEST_F(InputEvents, MouseMapsThroughTheLetterboxAndHighDpiScale) {
    struct Case {
        int x, y;  // window points
        Vector2 view;
    };
    // Points are doubled to pixels, the left bar of 460 is taken off x, and y is flipped from the
    // height of 1920. For (100, 100) that gives 200 - 460 = -260 and 1920 - 200 = 1720; positions
    // outside the view are not clamped.
    const Case cases[] = {
        {500, 480, {540, 960}},    // window centre: view centre
        {230, 0, {0, 1920}},       // the view's top-left corner, y up from the bottom
        {770, 960, {1080, 0}},     // its bottom-right corner
        {100, 100, {-260, 1720}},  // over the left bar: outside the view
    };
    for (const Case& c : cases) {
        Mouse(SDL_MOUSEMOTION, c.x, c.y);
        Tick();
        EXPECT_TRUE(Near(Input::mousePosition().xy(), c.view)) << c.x << ", " << c.y;
    }
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_BUTTON_RIGHT);
    Tick();
    // SDL numbers the right button 3, while Input uses 0 for left and 1 for right, so the event
    // has to be translated.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, 500, 480, SDL_BUTTON_RIGHT);
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputEvents, TouchesGoThroughTheirPhasesWithDeltas) {
    Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Half of 1000 points is 500, or 1000 pixels; less the bar of 460 that leaves 540. Half the
    // height is 960 from either edge.
    EXPECT_TRUE(Near(Input::GetTouch(0).position, {540, 960}));

    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f);
    Finger(SDL_FINGERMOTION, 11, 0.55f, 0.5f);
    Tick();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Near(Input::GetTouch(0).deltaPosition, {100, 0}));  // 50 points = 100 pixels
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // SDL's ids 11 and 42 become 0 and 1, in the order the fingers came down.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    Finger(SDL_FINGERUP, 11, 0.55f, 0.5f);
    Tick();
    // A lifted finger stays in the list for the frame in which it ends, so the second finger is
    // still found at index 1.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // No event arrived for this finger in the frame, so its phase falls from Began to Stationary.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    // The list closes up, so index 0 now holds the finger with id 1. Code that follows a finger
    // must go by its id, not its index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "a finger keeps its id while others lift";
}

TEST_F(InputEvents, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input::SetMultiTouchEnabled(false);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 2, 0.6f, 0.6f);
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    Finger(SDL_FINGERMOTION, 2, 0.7f, 0.7f);
    // The counted finger lifts while the ignored one is still down and moving; that motion must
    // not promote it to first finger.
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Tick();
    EXPECT_EQ(Input::touchCount(), 0) << "the ignored finger stays ignored until it lifts";
    Finger(SDL_FINGERUP, 2, 0.7f, 0.7f);
    // A new finger that lands once the ignored one has lifted counts again, even within the same
    // frame.
    Finger(SDL_FINGERDOWN, 3, 0.2f, 0.2f);
    Tick();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputEvents, GamepadSticksAndButtonsFromControllerEvents) {
    auto axis = [](SDL_JoystickID pad, Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        // The pad is named by SDL's instance id. No device 7 exists here, so the first event
        // bearing that number is what makes Input list a pad.
        e.caxis.which = pad, e.caxis.axis = which, e.caxis.value = value;
        Push(e);
    };
    auto button = [](SDL_JoystickID pad, Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = pad, e.cbutton.button = b;
        e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    };
    axis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL reports a stick pushed forward as negative y, so the sign is turned to give y up. Both
    // ends of the uneven range, 32767 and -32768, come out as full deflection.
    axis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed forward
    button(7, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    Tick();
    ASSERT_EQ(Input::gamepadCount(), 1);
    // The pointer is read again over the following ticks while the pad stays connected; its last
    // use comes before the removal below.
    const engine::Gamepad* pad = Input::GetGamepad(0);
    EXPECT_TRUE(Near(pad->leftStick(), {1, 1})) << "y is up";
    EXPECT_TRUE(pad->GetButtonDown(SDL_CONTROLLER_BUTTON_A));
    Tick();
    EXPECT_FALSE(pad->GetButtonDown(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(pad->GetButton(SDL_CONTROLLER_BUTTON_A));
    button(7, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    Tick();
    EXPECT_TRUE(pad->GetButtonUp(SDL_CONTROLLER_BUTTON_A));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, the same number that the axis and button events
    // carried.
    removed.cdevice.which = 7;
    Push(removed);
    Tick();
    EXPECT_EQ(Input::gamepadCount(), 0);
}

// A virtual controller is a real SDL device: plugging it in mid-game opens it, its stick moves the pad.
TEST_F(InputEvents, AControllerPluggedInDuringPlayIsOpenedAndRead) {
    // The fixture starts just video and events, so controllers need an init of their own, with a
    // matching quit on both ways out of the test.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) {
        // GTEST_SKIP returns from the test, so the subsystem must be shut down before it.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    }
    // This handle is the test's own, used to set the virtual stick and button; opening the
    // controller for Input is left to the tick below.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_TRUE(stick);
    Tick();
    ASSERT_EQ(Input::gamepadCount(), 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    // Virtual values turn into events when SDL next updates its joysticks, so two frames leave
    // time for them to be queued and then drained.
    Tick();
    Tick();
    const engine::Gamepad* pad = Input::GetGamepad(0);
    EXPECT_NEAR(pad->leftStick().x, -1, 0.01f);
    EXPECT_TRUE(pad->GetButton(SDL_CONTROLLER_BUTTON_START));
    // The test gives up its own handle before the device is detached; the next tick then handles
    // the removal.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    Tick();
    EXPECT_EQ(Input::gamepadCount(), 0) << "unplugged";
    // Input is cleared while the controller subsystem is still running, so that it keeps nothing
    // from SDL past the quit.
    Input::Reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(InputEvents, TypedTextIsCollectedForTheFrame) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // An accented letter takes two bytes in UTF-8, so each event carries three bytes. Two events
    // in one frame must be joined in order, and the next frame starts empty.
    std::strcpy(e.text.text, "h\xC3\xA9");
    Push(e);
    Push(e);
    Tick();
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9h\xC3\xA9");
    Tick();
    EXPECT_EQ(Input::inputString(), "");
}

TEST(Letterbox, FitsTheViewWithoutStretching) {
    struct Case {
        int w, h;
        int viewX, viewY, viewW, viewH;
    };
    // The view is the largest 9:16 area that fits, centred. For 1920 x 1080 the width is 1080 * 9
    // / 16 = 607.5, rounded to 608, and each bar is (1920 - 608) / 2 = 656. For 540 x 1200 the
    // height is 960, which leaves bars of 120.
    const Case cases[] = {
        {540, 960, 0, 0, 540, 960},       // exactly 9:16
        {1920, 1080, 656, 0, 608, 1080},  // landscape: bars left and right
        {540, 1200, 0, 120, 540, 960},    // taller: bars above and below
    };
    for (const Case& c : cases) {
        // The same size is given for points and pixels, so the display scale is 1 and has no part
        // in these numbers.
        engine::Letterbox l = engine::Letterbox::Fit(c.w, c.h, c.w, c.h);
        EXPECT_EQ(l.viewX, c.viewX);
        EXPECT_EQ(l.viewY, c.viewY);
        EXPECT_EQ(l.viewWidth, c.viewW);
        EXPECT_EQ(l.viewHeight, c.viewH);
    }
}

}  // namespace
}  // namespace floe::test
