/*
 * Runs the rebinding of keys and pad buttons as a small state machine stepped by Update. Pick
 * records the chosen entry and holds the page; from the next frame on, Update watches for a cancel
 * or a new input and passes the input to TakeKey or TakeButton. These edit a copy of the current
 * bindings and give it to Apply, or refuse with a message and drop the copy. StopListening ends
 * the wait, but the hold is released in a later Update through _unlockNextFrame. Labels are
 * redrawn from the input controller's bindings, not from state kept here.
 */
#include "game/presentation/ui/UIControls.h"

#include <cctype>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/input/GamepadSteering.h"
#include "game/play/input/InputController.h"
#include "game/presentation/ui/UIController.h"

namespace floe {

namespace {

// Index into Binding::keys. PadButton would also give 0, so callers must deal with that column
// before asking for a slot.
int SlotOf(UIControls::Column column) {
    return column == UIControls::Column::AltKey ? 1 : 0;
}

std::string PadLabel(SDL_GameControllerButton button) {
    return "Pad " + ControlBindings::ButtonLabel(button);
}

// A mouse button or a finger going down while a key is awaited: the player changed their mind.
bool PointerWentDown() {
    for (int b = 0; b < 3; ++b)
        if (engine::Input::GetMouseButtonDown(b)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

}  // namespace

UIControls::UIControls(Def def)
    : UIScreen(UIType::Controls),
      _entries(std::move(def.entries)),
      _statusText(def.statusText),
      _otherButtons(std::move(def.otherButtons)),
      _holdWhileListening(std::move(def.holdWhileListening)),
      _entryLabelWidth(def.entryLabelWidth),
      _entryFontSize(def.entryFontSize),
      _texts(std::move(def.texts)) {}

void UIControls::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    ShowBindings();
    ShowStatus(_texts.hint);
}

// Ending the wait here also redraws the labels, so the picked entry does not keep its listening
// text while the page is away.
void UIControls::Hide(bool hideUIBackground) {
    if (_listening) StopListening();
    HideProtocol(hideUIBackground);
}

// Replaces each occurrence of both tags, the action first. The search resumes behind the inserted
// text, so a word that contains its own tag cannot loop forever. "{input} is already {action}"
// with action "Jump" and input "Space" becomes "Space is already Jump".
std::string UIControls::Fill(std::string text, std::string_view action, std::string_view input) {
    auto replace = [&text](std::string_view tag, std::string_view with) {
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + with.size()))
            text.replace(at, tag.size(), with);
    };
    replace("{action}", action);
    replace("{input}", input);
    return text;
}

void UIControls::ShowBindings() {
    const ControlBindings& bindings = InputController::CurrentBindings();
    for (const Entry& entry : _entries) {
        if (!entry.label) continue;
        const ControlBindings::Binding& b = bindings.Of(entry.action);
        std::string text;
        if (_listening && entry.action == _pickedAction && entry.column == _pickedColumn)
            text = _texts.listeningLabel;
        else if (entry.column == Column::PadButton)
            text = ControlBindings::ButtonLabel(b.padButton);
        else
            text = ControlBindings::KeyLabel(b.keys[static_cast<size_t>(SlotOf(entry.column))]);
        entry.label->SetText(text);
        // Long key names ("Right Shift", "Keypad Enter") shrink to the entry's width.
        entry.label->SetFontSize(_entryFontSize);
        // Measured at the full size just set, because a label shrunk by an earlier call would give
        // too small a width. A label 200 wide at size 38 with room for 150 ends at 38 * 150 / 200
        // = 28.5.
        const float width = entry.label->preferredWidth();
        if (width > _entryLabelWidth) entry.label->SetFontSize(_entryFontSize * _entryLabelWidth / width);
        if (engine::RectTransform* rt = entry.label->rectTransform())
            rt->SetSizeDelta({_entryLabelWidth + 8, rt->sizeDelta().y});
    }
}

void UIControls::ShowStatus(std::string text) {
    _status = std::move(text);
    if (_statusText) _statusText->SetText(_status);
}

// Reads _pickedAction and _pickedColumn to find the entry to hold or release, so both must stay
// unchanged between the locking call and the unlocking one. DisableUIHide and EnableUIHide are
// paired the same way.
void UIControls::SetLocked(bool locked) {
    if (_holdWhileListening) {
        for (const Entry& entry : _entries)
            if (entry.action == _pickedAction && entry.column == _pickedColumn)
                _holdWhileListening(entry, locked);
    } else {
        for (const Entry& entry : _entries)
            if (entry.button) entry.button->SetInteractable(!locked);
        for (engine::Button* button : _otherButtons)
            if (button) button->SetInteractable(!locked);
    }
    if (UIController* ui = UIController::Instance()) {
        if (locked)
            ui->DisableUIHide();
        else
            ui->EnableUIHide();
    }
}

void UIControls::Pick(Action action, Column column) {
    // A second pick during a wait is ignored, so the held entry and the awaited entry stay the
    // same.
    if (_listening) return;
    _listening = true;
    _pickedAction = action;
    _pickedColumn = column;
    _pickedFrame = engine::Time::frameCount();
    _unlockNextFrame = false;
    // The picked fields are set before this, since SetLocked and ShowBindings both look up the
    // entry through them.
    SetLocked(true);
    ShowBindings();
    const std::string_view name = ControlBindings::ActionName(action);
    const std::string& prompt = column == Column::PadButton ? _texts.pressButton
                                : column == Column::AltKey  ? _texts.pressAltKey
                                                            : _texts.pressKey;
    // The input is not known yet, so its tag is filled with nothing.
    ShowStatus(Fill(prompt, name, ""));
}

void UIControls::StopListening() {
    _listening = false;
    // The key that ended the wait is still down this frame: the page takes presses again next frame, so
    // that key cannot also press the entry it lands on or leave the page.
    _unlockNextFrame = true;
    // _listening is already false, so the picked entry shows its bound key again; an accepted
    // change is drawn later by Apply.
    ShowBindings();
}

void UIControls::Update() {
    if (!_listening) {
        if (_unlockNextFrame) {
            _unlockNextFrame = false;
            SetLocked(false);
        }
        return;
    }
    if (engine::Time::frameCount() == _pickedFrame) return;  // the press that picked the entry
    using engine::Input;
    // Cancels are tested before new input in every column, so the back key and the pad's Back
    // button never reach TakeKey or TakeButton.
    if (Input::backKeyDown() || GamepadSteering::AnyButtonDown(SDL_CONTROLLER_BUTTON_BACK) ||
        PointerWentDown()) {
        StopListening();
        ShowStatus(_texts.hint);
        return;
    }
    if (_pickedColumn == Column::PadButton) {
        // Only pad buttons count for this column; keys other than the cancel key are ignored and
        // the wait goes on. If several buttons go down in one frame, the lowest number wins.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            const auto button = static_cast<SDL_GameControllerButton>(b);
            if (GamepadSteering::AnyButtonDown(button)) return TakeButton(button);
        }
        return;
    }
    // Starts after SDL_SCANCODE_UNKNOWN, which marks an empty slot and is not a key.
    for (int k = SDL_SCANCODE_UNKNOWN + 1; k < SDL_NUM_SCANCODES; ++k) {
        const auto key = static_cast<SDL_Scancode>(k);
        if (Input::GetKeyDown(key)) return TakeKey(key);
    }
}

void UIControls::TakeKey(SDL_Scancode key) {
    // The wait ends before the key is judged, so a refusal also closes it and the player must pick
    // the entry again. The picked fields survive this call and are read below.
    StopListening();
    const Action action = _pickedAction;
    const size_t slot = static_cast<size_t>(SlotOf(_pickedColumn));
    // A copy, so each refusal below can simply return with the live bindings untouched.
    ControlBindings bindings = InputController::CurrentBindings();
    ControlBindings::Binding binding = bindings.Of(action);
    const std::string name(ControlBindings::ActionName(action));
    // In the second-key column these two keys empty the slot before any check is made; in the
    // first-key column they go through the checks like other keys.
    if (_pickedColumn == Column::AltKey && (key == SDL_SCANCODE_DELETE || key == SDL_SCANCODE_BACKSPACE)) {
        binding.keys[slot] = SDL_SCANCODE_UNKNOWN;
        bindings.Set(action, binding);
        return Apply(bindings, Fill(_texts.emptied, name, ""));
    }
    std::string why;
    if (!ControlBindings::KeyBindable(action, key, &why)) {
        // Makes the reason start with a capital. The cast to unsigned char is needed because
        // std::toupper is undefined for negative char values.
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        return ShowStatus(why);
    }
    const auto holder = bindings.KeyHolder(key);
    // Pressing the key that this very slot already holds is accepted. The same key in the action's
    // other slot is a conflict: a key in slot 0 is refused for slot 1 of the same action.
    if (holder && !(holder->first == action && static_cast<size_t>(holder->second) == slot))
        return ShowStatus(
            Fill(_texts.taken, ControlBindings::ActionName(holder->first), ControlBindings::KeyLabel(key)));
    binding.keys[slot] = key;
    bindings.Set(action, binding);
    Apply(bindings, Fill(_texts.changed, name, ControlBindings::KeyLabel(key)));
}

void UIControls::TakeButton(SDL_GameControllerButton button) {
    StopListening();
    const Action action = _pickedAction;
    ControlBindings bindings = InputController::CurrentBindings();
    std::string why;
    if (!ControlBindings::ButtonBindable(button, &why)) return ShowStatus(why);
    const auto holder = bindings.ButtonHolder(button);
    // An action has one pad button, so comparing actions is enough to let the entry keep its own
    // button.
    if (holder && *holder != action)
        return ShowStatus(Fill(_texts.taken, ControlBindings::ActionName(*holder), PadLabel(button)));
    ControlBindings::Binding binding = bindings.Of(action);
    binding.padButton = button;
    bindings.Set(action, binding);
    Apply(bindings, Fill(_texts.changed, ControlBindings::ActionName(action), PadLabel(button)));
}

void UIControls::ResetToDefaults() {
    // Ignored during a wait, which would otherwise go on over bindings that had just been
    // replaced.
    if (_listening) return;
    UIController::PlayButtonClick();
    Apply(ControlBindings::Defaults(), _texts.reset);
}

void UIControls::Apply(const ControlBindings& bindings, std::string said) {
    InputController* input = InputController::Instance();
    // Without an input controller this is false too, so the message gets the notSaved ending in
    // both cases.
    const bool saved = input && input->SetBindings(bindings);
    if (!input) Debug::LogWarning("Controls - no input controller in the scene to take the new controls");
    ShowBindings();
    ShowStatus(saved ? std::move(said) : said + _texts.notSaved);
}

}  // namespace floe
