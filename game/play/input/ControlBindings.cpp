/*
 * Holds the table from run actions to keys and pad buttons, and answers questions about it. A new
 * table starts with the defaults; Set replaces an action's whole binding without checking it, so
 * the rules in KeyBindable and ButtonBindable hold only where the caller asks them first. Held and
 * Pressed read the live input through the table, while KeyHolder and ButtonHolder search it the
 * other way, from input to action. Ids are for the controls file, labels for the screen.
 */
#include "game/play/input/ControlBindings.h"

#include <SDL_keyboard.h>

#include "engine/platform/Input.h"
#include "game/play/input/GamepadSteering.h"

namespace floe {

namespace {

struct ActionText {
    std::string_view id;
    std::string_view name;
};

// ActionName and ActionId index this list by the action's number, so its order must match the
// Action enum: Throw is 4 and finds the fifth row.
constexpr std::array<ActionText, ControlBindings::kActionCount> kActionTexts = {{
    {"SteerUp", "Steer up"},
    {"SteerDown", "Steer down"},
    {"SteerLeft", "Steer left"},
    {"SteerRight", "Steer right"},
    {"Throw", "Throw"},
    {"Slide", "Slide"},
    {"Pause", "Pause"},
}};

// Both ends are shut out: UNKNOWN marks an empty slot, and SDL_NUM_SCANCODES is one past the last
// valid code.
bool IsKey(SDL_Scancode key) {
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES;
}

// INVALID is -1 in SDL and pad A is 0, so the test is against INVALID; a test for non-zero would
// lose A.
bool IsButton(SDL_GameControllerButton button) {
    return button > SDL_CONTROLLER_BUTTON_INVALID && button < SDL_CONTROLLER_BUTTON_MAX;
}

}  // namespace

// ControlsFile::Parse counts on this: it returns a freshly made table as it is when the text is no
// JSON object.
ControlBindings::ControlBindings() {
    for (Action action : kActions)
        Set(action, DefaultBinding(action));
}

// Built on the first call and kept until the program ends, so the reference may be held.
const ControlBindings& ControlBindings::Defaults() {
    static const ControlBindings defaults;
    return defaults;
}

ControlBindings::Binding ControlBindings::DefaultBinding(Action action) {
    using B = Binding;
    constexpr SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;
    switch (action) {
        case Action::SteerUp:
            return B{{SDL_SCANCODE_W, SDL_SCANCODE_UP}, SDL_CONTROLLER_BUTTON_DPAD_UP};
        case Action::SteerDown:
            return B{{SDL_SCANCODE_S, SDL_SCANCODE_DOWN}, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
        case Action::SteerLeft:
            return B{{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, SDL_CONTROLLER_BUTTON_DPAD_LEFT};
        case Action::SteerRight:
            return B{{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
        case Action::Throw:
            return B{{SDL_SCANCODE_SPACE, kNone}, SDL_CONTROLLER_BUTTON_A};
        case Action::Slide:
            return B{{SDL_SCANCODE_LSHIFT, kNone}, SDL_CONTROLLER_BUTTON_B};
        case Action::Pause:
            return B{{SDL_SCANCODE_ESCAPE, kNone}, SDL_CONTROLLER_BUTTON_START};
    }
    // Reached only by a value outside the enum, which gets a binding with nothing in it.
    return {};
}

// Searches action by action and slot by slot, and the first match wins. With the defaults the left
// arrow gives SteerLeft and slot 1.
std::optional<std::pair<ControlBindings::Action, int>> ControlBindings::KeyHolder(SDL_Scancode key) const {
    // Without this, UNKNOWN would match the first empty slot, by default Throw's second one.
    if (!IsKey(key)) return std::nullopt;
    for (Action action : kActions)
        for (int slot = 0; slot < kKeySlots; ++slot)
            if (Of(action).keys[static_cast<size_t>(slot)] == key) return std::pair{action, slot};
    return std::nullopt;
}

std::optional<ControlBindings::Action> ControlBindings::ButtonHolder(SDL_GameControllerButton button) const {
    if (!IsButton(button)) return std::nullopt;
    for (Action action : kActions)
        if (Of(action).padButton == button) return action;
    return std::nullopt;
}

bool ControlBindings::Held(Action action) const {
    const Binding& b = Of(action);
    for (SDL_Scancode key : b.keys)
        if (IsKey(key) && engine::Input::GetKey(key)) return true;
    return IsButton(b.padButton) && GamepadSteering::AnyButtonHeld(b.padButton);
}

bool ControlBindings::Pressed(Action action) const {
    const Binding& b = Of(action);
    for (SDL_Scancode key : b.keys)
        if (IsKey(key) && engine::Input::GetKeyDown(key)) return true;
    return IsButton(b.padButton) && GamepadSteering::AnyButtonDown(b.padButton);
}

// With the default Pause binding only pad Start can answer here: Escape is skipped and the second
// key slot is empty.
bool ControlBindings::PressedBesidesBackKey(Action action) const {
    const Binding& b = Of(action);
    for (SDL_Scancode key : b.keys)
        if (IsKey(key) && key != SDL_SCANCODE_ESCAPE && engine::Input::GetKeyDown(key)) return true;
    return IsButton(b.padButton) && GamepadSteering::AnyButtonDown(b.padButton);
}

std::string_view ControlBindings::ActionName(Action action) {
    return kActionTexts[Index(action)].name;
}

std::string_view ControlBindings::ActionId(Action action) {
    return kActionTexts[Index(action)].id;
}

// The match is exact, so "throw" in lower case finds nothing.
std::optional<ControlBindings::Action> ControlBindings::ActionFromId(std::string_view id) {
    for (Action action : kActions)
        if (ActionId(action) == id) return action;
    return std::nullopt;
}

std::string ControlBindings::KeyLabel(SDL_Scancode key) {
    // These keys are named by hand: SDL calls them Up, Down, Left, Right and Return, and has no
    // word for an empty slot.
    switch (key) {
        case SDL_SCANCODE_UNKNOWN:
            return "\u2014";
        case SDL_SCANCODE_UP:
            return "Up Arrow";
        case SDL_SCANCODE_DOWN:
            return "Down Arrow";
        case SDL_SCANCODE_LEFT:
            return "Left Arrow";
        case SDL_SCANCODE_RIGHT:
            return "Right Arrow";
        case SDL_SCANCODE_RETURN:
            return "Enter";
        default:
            break;
    }
    // SDL gives an empty name for a code it cannot name, and the number is shown instead: 600,
    // outside the valid range, reads "Key 600".
    const char* name = IsKey(key) ? SDL_GetScancodeName(key) : "";
    return name && *name ? name : "Key " + std::to_string(static_cast<int>(key));
}

std::string ControlBindings::ButtonLabel(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return "Guide";
        case SDL_CONTROLLER_BUTTON_START:
            return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "L3";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "R3";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RB";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "D-pad Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "D-pad Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "D-pad Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "D-pad Right";
        case SDL_CONTROLLER_BUTTON_INVALID:
            return "\u2014";
        default:
            break;
    }
    // Buttons without a case above, such as number 15, read "Button 15".
    return "Button " + std::to_string(static_cast<int>(button));
}

// `why` may be null and is written only on refusal; on success it keeps what it held.
bool ControlBindings::KeyBindable(Action action, SDL_Scancode key, std::string* why) {
    auto refuse = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    // Comes before IsKey, which would refuse UNKNOWN and so make it impossible to clear a slot.
    if (key == SDL_SCANCODE_UNKNOWN) return true;  // an empty slot
    if (!IsKey(key)) return refuse("not a key");
    switch (key) {
        case SDL_SCANCODE_ESCAPE:
            if (action == Action::Pause) return true;
            return refuse("Escape is kept for going back");
        case SDL_SCANCODE_F11:
            return refuse("F11 is kept for fullscreen");
        case SDL_SCANCODE_F3:
            return refuse("F3 is kept for the developer overlays");
        case SDL_SCANCODE_AC_BACK:
            return refuse("the back key is kept for going back");
        default:
            break;
    }
    // A key without a name could not be written to the controls file.
    if (!*SDL_GetScancodeName(key)) return refuse("that key has no name");
    return true;
}

bool ControlBindings::ButtonBindable(SDL_GameControllerButton button, std::string* why) {
    auto refuse = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    // Comes before IsButton, which would refuse INVALID, so that an action can do without a pad
    // button.
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return true;  // no button
    if (!IsButton(button)) return refuse("not a pad button");
    if (button == SDL_CONTROLLER_BUTTON_BACK) return refuse("Back is kept for cancelling");
    if (button == SDL_CONTROLLER_BUTTON_GUIDE) return refuse("Guide belongs to the system");
    return true;
}

}  // namespace floe
