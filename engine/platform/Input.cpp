#include "engine/platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"
#include "engine/platform/ScreenKeyboard.h"

namespace engine {

namespace {

struct TrackedTouch {
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    Touch touch;
    Vector2 frameStart;  // position at the start of the frame, for deltaPosition
};

struct State {
    std::bitset<SDL_NUM_SCANCODES> keys, keysDown, keysUp;
    std::string text;
    float mouseX = 0, mouseY = 0;  // window points
    bool mouseSeen = false;
    std::bitset<8> mouse, mouseDown, mouseUp;
    Vector2 scroll;
    std::vector<TrackedTouch> touches;
    // Fingers that went down while multi-touch was off and another finger was down.
    std::vector<std::pair<SDL_TouchID, SDL_FingerID>> ignored;
    bool multiTouch = true;
    std::vector<std::unique_ptr<Gamepad>> pads;
    Letterbox letterbox;
};

// The input of one Engine: a new Engine starts with nothing held.
struct InputModule : EngineModule {
    ~InputModule() override;
    State state;
};

State& S() {
    if (Engine* engine = Engine::Current()) return engine->Own<InputModule>().state;
    // No engine, no frame to read input in: whatever arrives is forgotten on the next look.
    static State idle;
    idle = State{};
    return idle;
}

int MouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

float Axis(Sint16 v) {
    return std::max(-1.0f, static_cast<float>(v) / 32767.0f);
}

}  // namespace

// Internal access for the pad helpers below, which need Gamepad's private fields.
class InputPads {
  public:
    static Gamepad* Find(SDL_JoystickID id) {
        for (auto& p : S().pads)
            if (p->_instanceId == id) return p.get();
        return nullptr;
    }
    // Events for a pad we did not see arrive (pushed by tests, or sent before we listened) create it.
    static Gamepad& Get(SDL_JoystickID id) {
        if (Gamepad* p = Find(id)) return *p;
        auto pad = std::make_unique<Gamepad>();
        pad->_instanceId = id;
        pad->_name = "Gamepad";
        S().pads.push_back(std::move(pad));
        return *S().pads.back();
    }
    static void Added(int deviceIndex) {
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            Log::Warning(std::string("A game controller was plugged in but could not be opened: ") +
                         SDL_GetError());
            return;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        Gamepad& pad = Get(id);
        if (pad._controller && pad._controller != c)
            SDL_GameControllerClose(c);  // already open
        else
            pad._controller = c;
        if (const char* name = SDL_GameControllerName(c)) pad._name = name;
    }
    static void Removed(SDL_JoystickID id) {
        auto& pads = S().pads;
        for (auto it = pads.begin(); it != pads.end(); ++it) {
            if ((*it)->_instanceId != id) continue;
            if ((*it)->_controller)
                SDL_GameControllerClose(static_cast<SDL_GameController*>((*it)->_controller));
            pads.erase(it);
            return;
        }
    }
    static void AxisMotion(const SDL_ControllerAxisEvent& e) {
        Gamepad& p = Get(e.which);
        float v = Axis(e.value);
        switch (e.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                p._leftStick.x = v;
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:
                p._leftStick.y = -v;
                break;  // SDL's y points down
            case SDL_CONTROLLER_AXIS_RIGHTX:
                p._rightStick.x = v;
                break;
            case SDL_CONTROLLER_AXIS_RIGHTY:
                p._rightStick.y = -v;
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                p._leftTrigger = std::max(0.0f, v);
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                p._rightTrigger = std::max(0.0f, v);
                break;
            default:
                break;
        }
    }
    static void Button(const SDL_ControllerButtonEvent& e, bool pressed) {
        if (e.button >= SDL_CONTROLLER_BUTTON_MAX) return;
        Gamepad& p = Get(e.which);
        if (pressed && !p._held[e.button]) p._down[e.button] = true;
        if (!pressed && p._held[e.button]) p._up[e.button] = true;
        p._held[e.button] = pressed;
    }
    static void BeginFrame() {
        for (auto& p : S().pads)
            p->_down.reset(), p->_up.reset();
    }
    static int Rumble(float seconds) {
        int rumbled = 0;
        Uint32 ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f);
        for (auto& p : S().pads)
            if (p->_controller && SDL_GameControllerRumble(static_cast<SDL_GameController*>(p->_controller),
                                                           0xA000, 0xC000, ms) == 0)
                ++rumbled;
        return rumbled;
    }
    static void CloseAll() { Close(S().pads); }
    static void Close(std::vector<std::unique_ptr<Gamepad>>& pads) {
        for (auto& p : pads)
            if (p->_controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(p->_controller));
        pads.clear();
    }
};

InputModule::~InputModule() {
    InputPads::Close(state.pads);
}

int Input::Vibrate(float seconds) {
    return InputPads::Rumble(seconds);
}

bool Input::GetKey(SDL_Scancode k) {
    return k >= 0 && k < SDL_NUM_SCANCODES && S().keys[k];
}
bool Input::GetKeyDown(SDL_Scancode k) {
    return k >= 0 && k < SDL_NUM_SCANCODES && S().keysDown[k];
}
bool Input::GetKeyUp(SDL_Scancode k) {
    return k >= 0 && k < SDL_NUM_SCANCODES && S().keysUp[k];
}
bool Input::anyKey() {
    return S().keys.any() || S().mouse.any();
}
bool Input::anyKeyDown() {
    return S().keysDown.any() || S().mouseDown.any();
}

const std::string& Input::inputString() {
    return S().text;
}
void Input::StartTextInput() {
    ScreenKeyboard::Show();
}
void Input::StopTextInput() {
    ScreenKeyboard::Hide();
}

Vector3 Input::mousePosition() {
    Vector2 p = S().letterbox.WindowToView(S().mouseX, S().mouseY);
    return {p.x, p.y, 0};
}
bool Input::mousePresent() {
    return S().mouseSeen;
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 8 && S().mouse[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 8 && S().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 8 && S().mouseUp[b];
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input::GetTouch(" + std::to_string(index) + ") with " + std::to_string(t.size()) +
                   " touches");
        return none;
    }
    return t[static_cast<size_t>(index)].touch;
}
bool Input::multiTouchEnabled() {
    return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}

int Input::gamepadCount() {
    return static_cast<int>(S().pads.size());
}
const Gamepad* Input::GetGamepad(int index) {
    auto& p = S().pads;
    return index >= 0 && index < static_cast<int>(p.size()) ? p[static_cast<size_t>(index)].get() : nullptr;
}

void Input::SetLetterbox(const Letterbox& letterbox) {
    S().letterbox = letterbox;
}
const Letterbox& Input::letterbox() {
    return S().letterbox;
}

void Input::Reset() {
    State& s = S();
    InputPads::CloseAll();
    Letterbox keep = s.letterbox;
    s = State{};
    s.letterbox = keep;
}

void Input::BeginFrame() {
    State& s = S();
    s.keysDown.reset();
    s.keysUp.reset();
    s.mouseDown.reset();
    s.mouseUp.reset();
    s.scroll = {};
    s.text.clear();
    auto& t = s.touches;
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const TrackedTouch& x) {
                               return x.touch.phase == TouchPhase::Ended ||
                                      x.touch.phase == TouchPhase::Canceled;
                           }),
            t.end());
    for (TrackedTouch& x : t) {
        x.touch.phase = TouchPhase::Stationary;
        x.touch.deltaPosition = {};
        x.frameStart = x.touch.position;
    }
    InputPads::BeginFrame();
}

void Input::HandleEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES && !s.keys[e.key.keysym.scancode]) {
                s.keys[e.key.keysym.scancode] = true;
                s.keysDown[e.key.keysym.scancode] = true;
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES && s.keys[e.key.keysym.scancode]) {
                s.keys[e.key.keysym.scancode] = false;
                s.keysUp[e.key.keysym.scancode] = true;
            }
            break;
        case SDL_TEXTINPUT:
            s.text += e.text.text;
            break;
        case SDL_MOUSEMOTION:
            s.mouseX = static_cast<float>(e.motion.x), s.mouseY = static_cast<float>(e.motion.y);
            s.mouseSeen = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            s.mouseX = static_cast<float>(e.button.x), s.mouseY = static_cast<float>(e.button.y);
            s.mouseSeen = true;
            int b = MouseIndex(e.button.button);
            if (b < 0) break;
            bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            if (pressed && !s.mouse[b]) s.mouseDown[b] = true;
            if (!pressed && s.mouse[b]) s.mouseUp[b] = true;
            s.mouse[b] = pressed;
            break;
        }
        case SDL_MOUSEWHEEL: {
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            s.scroll += Vector2{e.wheel.preciseX, e.wheel.preciseY} * sign;
            break;
        }
        case SDL_FINGERDOWN: {
            auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            if (!s.multiTouch && !s.touches.empty()) {
                s.ignored.push_back(key);
                break;
            }
            // Lowest id no current finger has, as phones number fingers.
            int id = 0;
            while (std::any_of(s.touches.begin(), s.touches.end(),
                               [id](const TrackedTouch& x) { return x.touch.fingerId == id; }))
                ++id;
            TrackedTouch x;
            x.device = e.tfinger.touchId;
            x.finger = e.tfinger.fingerId;
            x.touch.fingerId = id;
            x.touch.position = s.letterbox.NormalizedToView(e.tfinger.x, e.tfinger.y);
            x.touch.phase = TouchPhase::Began;
            x.frameStart = x.touch.position;
            s.touches.push_back(x);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            if (auto it = std::find(s.ignored.begin(), s.ignored.end(), key); it != s.ignored.end()) {
                if (e.type == SDL_FINGERUP) s.ignored.erase(it);
                break;
            }
            for (TrackedTouch& x : s.touches) {
                if (x.device != e.tfinger.touchId || x.finger != e.tfinger.fingerId) continue;
                if (x.touch.phase == TouchPhase::Ended || x.touch.phase == TouchPhase::Canceled) continue;
                x.touch.position = s.letterbox.NormalizedToView(e.tfinger.x, e.tfinger.y);
                x.touch.deltaPosition = x.touch.position - x.frameStart;
                if (e.type == SDL_FINGERUP) {
                    x.touch.phase = TouchPhase::Ended;
                } else if (x.touch.phase != TouchPhase::Began) {
                    x.touch.phase = TouchPhase::Moved;
                }
                break;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            InputPads::Added(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            InputPads::Removed(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            InputPads::AxisMotion(e.caxis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            InputPads::Button(e.cbutton, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            InputPads::Button(e.cbutton, false);
            break;
        case SDL_WINDOWEVENT:
            // Keys held when the window loses focus would otherwise stay held for good.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                s.keysUp |= s.keys;
                s.keys.reset();
                s.mouseUp |= s.mouse;
                s.mouse.reset();
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
