#pragma once
// Keyboard, mouse, touch and gamepad state for the current frame, as game code reads it. Everything comes
// from SDL events: the EventPump module feeds them in the frame's event phase, so a test can push real
// SDL events (SDL_PushEvent) and tick the engine to drive the same path.
//
// Positions are game-view pixels with the origin at the view's bottom-left, after the letterbox and the
// high-DPI scale; positions over the letterbox bars fall outside [0, Screen::width()] x [0, height()].
// "Down" and "Up" hold for the frame in which the change happened; "held" for as long as it lasts.

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Letterbox.h"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small number that stays with the finger from Began to Ended (0 for the first finger down).
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame, in game-view pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// One plugged-in game controller. Stick axes are in [-1, 1] with y up; no dead zone is applied.
class Gamepad {
  public:
    int instanceId() const { return _instanceId; }
    const std::string& name() const { return _name; }
    Vector2 leftStick() const { return _leftStick; }
    Vector2 rightStick() const { return _rightStick; }
    // Triggers in [0, 1].
    float leftTrigger() const { return _leftTrigger; }
    float rightTrigger() const { return _rightTrigger; }
    bool GetButton(SDL_GameControllerButton b) const { return Valid(b) && _held[b]; }
    bool GetButtonDown(SDL_GameControllerButton b) const { return Valid(b) && _down[b]; }
    bool GetButtonUp(SDL_GameControllerButton b) const { return Valid(b) && _up[b]; }

  private:
    friend class InputPads;
    static bool Valid(SDL_GameControllerButton b) { return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX; }
    int _instanceId = -1;
    std::string _name;
    void* _controller = nullptr;  // SDL_GameController*, when it was opened here
    Vector2 _leftStick, _rightStick;
    float _leftTrigger = 0, _rightTrigger = 0;
    std::bitset<SDL_CONTROLLER_BUTTON_MAX> _held, _down, _up;
};

class Input {
  public:
    // ---- keyboard (SDL scancodes: the key's place, whatever the layout) ----------------------------
    static bool GetKey(SDL_Scancode key);
    static bool GetKeyDown(SDL_Scancode key);
    static bool GetKeyUp(SDL_Scancode key);
    // Takes this frame's press of the key: GetKeyDown answers false for it from now on (the focused
    // menu control used it, so the screen or the run behind must not act on it too).
    static void UseKeyDown(SDL_Scancode key);
    static bool anyKey();
    static bool anyKeyDown();
    // The back key: Escape on desktop, the system back button on phones.
    static bool backKeyDown() { return GetKeyDown(SDL_SCANCODE_ESCAPE) || GetKeyDown(SDL_SCANCODE_AC_BACK); }

    // ---- text (for input fields) --------------------------------------------------------------------
    // UTF-8 text typed this frame.
    static const std::string& inputString();
    static void StartTextInput();
    static void StopTextInput();

    // ---- mouse (buttons: 0 left, 1 right, 2 middle) -----------------------------------------------
    static Vector3 mousePosition();
    static bool mousePresent();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement this frame (y positive away from the user).
    static Vector2 mouseScrollDelta();

    // ---- touch --------------------------------------------------------------------------------------
    static int touchCount();
    // Touches in the order their fingers went down; index < touchCount().
    static const Touch& GetTouch(int index);
    // When off, only the first finger down is reported until it lifts; other fingers are ignored.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // ---- gamepads -----------------------------------------------------------------------------------
    // Plugged-in controllers in the order they arrived.
    static int gamepadCount();
    // Rumbles every plugged-in controller that can (the desktop's stand-in for a phone's vibration);
    // returns how many did.
    static int Vibrate(float seconds);
    static const Gamepad* GetGamepad(int index);
    // Takes this frame's press of the button on every pad, as UseKeyDown does for a key.
    static void UseGamepadButtonDown(SDL_GameControllerButton button);

    // ---- feeding ------------------------------------------------------------------------------------
    // Start of a frame's event phase: ends last frame's down/up marks and lifted touches.
    static void BeginFrame();
    static void HandleEvent(const SDL_Event& event);
    // How window points map to game-view pixels (set by the window; tests set their own).
    static void SetLetterbox(const Letterbox& letterbox);
    static const Letterbox& letterbox();
    // Forgets every key, button, touch and pad (a new session, a test).
    static void Reset();
};

}  // namespace engine
