#pragma once
// Which keys and pad buttons do what in a run: for each action (steer up, down, left and right, throw,
// slide, pause) a key, a second key and a pad button. The run, the HUD's buttons and the tutorial's
// practice pages all ask this table, so a key the player rebinds works everywhere at once.
//
// The two key slots hold the two steering sets (WASD in the first, the arrow keys in the second); any
// action may use both. Keys are scancodes: a key's place, whatever the layout. The left stick always
// steers besides the bound pad buttons (the D-pad by default).
//
// Some inputs stay with the game and are never bound: Escape (the back key, which also cancels a rebind;
// only Pause may hold it, as pausing is what Escape does in a run), F11 (fullscreen), F3 (developer
// overlays), the phone's back key, and the pad's Back (cancels a rebind) and Guide buttons.

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace floe {

class ControlBindings {
  public:
    enum class Action : int32_t {
        SteerUp = 0,
        SteerDown = 1,
        SteerLeft = 2,
        SteerRight = 3,
        Throw = 4,
        Slide = 5,
        Pause = 6,
    };
    static constexpr int kActionCount = 7;
    static constexpr int kKeySlots = 2;
    static constexpr std::array<Action, kActionCount> kActions = {
        Action::SteerUp, Action::SteerDown, Action::SteerLeft, Action::SteerRight,
        Action::Throw,   Action::Slide,     Action::Pause};

    struct Binding {
        // SDL_SCANCODE_UNKNOWN: no key in that slot.
        std::array<SDL_Scancode, kKeySlots> keys{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
        // SDL_CONTROLLER_BUTTON_INVALID: no pad button.
        SDL_GameControllerButton padButton = SDL_CONTROLLER_BUTTON_INVALID;
        bool operator==(const Binding&) const = default;
    };

    // The game's own controls: WASD and the arrow keys, Space and pad A throw, Left Shift and pad B
    // slide, Escape and pad Start pause, the D-pad steers.
    ControlBindings();
    static const ControlBindings& Defaults();
    static Binding DefaultBinding(Action action);

    const Binding& Of(Action action) const { return _bindings[Index(action)]; }
    void Set(Action action, const Binding& binding) { _bindings[Index(action)] = binding; }
    bool operator==(const ControlBindings&) const = default;

    // The action (and its key slot) holding the key, or nullopt.
    std::optional<std::pair<Action, int>> KeyHolder(SDL_Scancode key) const;
    std::optional<Action> ButtonHolder(SDL_GameControllerButton button) const;

    // Whether the action's keys or pad button are held now, or went down this frame (on any pad).
    bool Held(Action action) const;
    bool Pressed(Action action) const;
    // Like Pressed, but leaving out Escape: the screen stack's back key acts on it by itself.
    bool PressedBesidesBackKey(Action action) const;

    // What the player reads: "Steer up", "Throw" ...
    static std::string_view ActionName(Action action);
    // The action's name in the controls file: "SteerUp", "Throw" ...
    static std::string_view ActionId(Action action);
    static std::optional<Action> ActionFromId(std::string_view id);
    // What the player reads on a key or pad button: "Space", "Up Arrow", "A", "D-pad Up"; "—" for none.
    static std::string KeyLabel(SDL_Scancode key);
    static std::string ButtonLabel(SDL_GameControllerButton button);
    // Whether the action may hold the key or the button; `why` says why not.
    static bool KeyBindable(Action action, SDL_Scancode key, std::string* why = nullptr);
    static bool ButtonBindable(SDL_GameControllerButton button, std::string* why = nullptr);

  private:
    static size_t Index(Action action) { return static_cast<size_t>(action); }
    std::array<Binding, kActionCount> _bindings;
};

}  // namespace floe
