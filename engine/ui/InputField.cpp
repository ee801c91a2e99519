#include "engine/ui/InputField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatInterval = 0.04f;

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t NextBoundary(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && IsContinuation(s[i]))
        ++i;
    return i;
}

size_t PreviousBoundary(const std::string& s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && IsContinuation(s[i]))
        --i;
    return i;
}

size_t CountLetters(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

}  // namespace

InputField::InputField(const Def& def)
    : Selectable(def),
      _textComponent(def.textComponent),
      _placeholder(def.placeholder),
      _contentType(def.contentType),
      _characterLimit(std::max(0, def.characterLimit)),
      _caretColor(def.caretColor),
      _caretWidth(def.caretWidth),
      _caretBlinkRate(def.caretBlinkRate),
      _padStartValue(std::max(0, def.padStartValue)) {
    _text = Filter(def.text, 0, "");
    _caret = _text.size();
}

void InputField::Awake() {
    Selectable::Awake();
    if (_textComponent) {
        _textComponent->SetRichText(false);
        if (RectTransform* textRect = _textComponent->rectTransform()) {
            SceneObject* caret = SceneObject::CreateWithRect("Caret", _textComponent->sceneObject());
            caret->rectTransform()->Stretch();
            // Same pivot as the text: the caret's local space is the text's.
            caret->rectTransform()->SetPivot(textRect->pivot());
            caret->rectTransform()->SetOffsets({0, 0}, {0, 0});
            _caretGraphic = caret->AddComponent<InputFieldCaret>(this);
        }
    }
    ShowText();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// ---- text ----------------------------------------------------------------------------------------------

std::string InputField::Filter(const std::string& typed, size_t insertAt, const std::string& existing) const {
    std::string out;
    size_t room = std::string::npos;
    if (_characterLimit > 0) {
        size_t have = CountLetters(existing);
        room = have >= static_cast<size_t>(_characterLimit) ? 0 : _characterLimit - have;
    }
    size_t letters = 0;
    for (size_t i = 0; i < typed.size() && letters < room;) {
        size_t next = NextBoundary(typed, i);
        std::string_view letter(typed.data() + i, next - i);
        unsigned char c = static_cast<unsigned char>(typed[i]);
        bool keep;
        if (_contentType == ContentType::IntegerNumber) {
            bool atStart = insertAt + out.size() == 0;
            bool minusTaken = !existing.empty() && existing[0] == '-';
            keep = (c >= '0' && c <= '9') || (c == '-' && atStart && !minusTaken);
            // Nothing goes in front of a minus sign.
            if (keep && insertAt == 0 && out.empty() && minusTaken) keep = false;
        } else {
            keep = c >= 0x20 && c != 0x7F;
        }
        if (keep) {
            out.append(letter);
            ++letters;
        }
        i = next;
    }
    return out;
}

void InputField::SetText(std::string text) {
    Replace(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Replace(std::move(text), false);
}

void InputField::Replace(std::string text, bool notify) {
    std::string clean = Filter(text, 0, "");
    if (clean == _text) {
        ShowText();
        return;
    }
    _text = std::move(clean);
    _caret = std::min(_caret, _text.size());
    while (_caret > 0 && _caret < _text.size() && IsContinuation(_text[_caret]))
        --_caret;
    ShowText();
    // A listener that rewrites the text (adding a leading zero) is not called again for its own change.
    if (notify && !_notifying) {
        _notifying = true;
        _onValueChanged.Invoke(_text);
        _notifying = false;
    }
}

void InputField::Insert(const std::string& typed) {
    std::string add = Filter(typed, _caret, _text);
    if (add.empty()) return;
    std::string next = _text;
    next.insert(_caret, add);
    size_t caret = _caret + add.size();
    Replace(std::move(next), true);
    _caret = std::min(caret, _text.size());
}

void InputField::Backspace() {
    if (_caret == 0) return;
    size_t from = PreviousBoundary(_text, _caret);
    std::string next = _text;
    next.erase(from, _caret - from);
    _caret = from;
    Replace(std::move(next), true);
}

void InputField::DeleteForward() {
    if (_caret >= _text.size()) return;
    std::string next = _text;
    next.erase(_caret, NextBoundary(_text, _caret) - _caret);
    Replace(std::move(next), true);
}

void InputField::ShowText() {
    if (_textComponent) _textComponent->SetText(_text);
    if (_placeholder) _placeholder->SetEnabled(_text.empty());
}

void InputField::SetCaretPosition(size_t offset) {
    offset = std::min(offset, _text.size());
    while (offset > 0 && offset < _text.size() && IsContinuation(_text[offset]))
        --offset;
    _caret = offset;
    _blinkStart = Time::unscaledTime();
}

bool InputField::caretVisible() const {
    if (!_focused) return false;
    if (_caretBlinkRate <= 0) return true;
    float period = 1 / _caretBlinkRate;
    return std::fmod(Time::unscaledTime() - _blinkStart, period) < period * 0.5f;
}

// ---- focus ---------------------------------------------------------------------------------------------

void InputField::Begin() {
    if (_focused) return;
    _focused = true;
    _caret = _text.size();
    _blinkStart = Time::unscaledTime();
    _repeatKey = -1;
    Input::StartTextInput();
}

void InputField::End() {
    if (!_focused) return;
    _focused = false;
    _padEditing = false;
    Input::StopTextInput();
    _onEndEdit.Invoke(_text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelected(sceneObject());
    Begin();
}

void InputField::DeactivateInputField() {
    if (EventSystem* es = EventSystem::current(); es && es->currentSelected() == sceneObject())
        es->SetSelected(nullptr);
    End();
}

void InputField::OnSelect() {
    if (IsInteractable()) Begin();
}

void InputField::OnDeselect() {
    End();
}

bool InputField::OnMove(MoveDirection direction) {
    if (!_focused) return false;
    size_t before = _caret;
    if (direction == MoveDirection::Left) _caret = PreviousBoundary(_text, _caret);
    if (direction == MoveDirection::Right) _caret = NextBoundary(_text, _caret);
    if (_caret == before) return false;
    _blinkStart = Time::unscaledTime();
    return true;
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    ActivateInputField();
    if (_textComponent && _textComponent->rectTransform()) {
        Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *_textComponent->rectTransform(), eventData.position, eventData.pressEventCamera());
        SetCaretPosition(_textComponent->OffsetAtLocalPoint(local));
    }
}

// ---- by pad ------------------------------------------------------------------------------------------

bool InputField::BeginPadEdit() {
    if (_contentType != ContentType::IntegerNumber || !IsInteractable()) return false;
    if (!_focused) ActivateInputField();
    _padEditing = _focused;
    return _padEditing;
}

void InputField::EndPadEdit() {
    _padEditing = false;
}

void InputField::StepByPad(int delta) {
    if (!_padEditing) return;
    // The largest number the limit's digits can hold (nine digits at most, so it fits an int).
    long long most = 999999999;
    if (_characterLimit > 0 && _characterLimit < 9) {
        most = 1;
        for (int i = 0; i < _characterLimit; ++i)
            most *= 10;
        --most;
    }
    bool digits = !_text.empty() &&
                  std::all_of(_text.begin(), _text.end(), [](char c) { return c >= '0' && c <= '9'; });
    long long value;
    if (!digits) {
        value = _padStartValue;
    } else {
        value = 0;
        for (char c : _text)
            value = std::min(value * 10 + (c - '0'), most);
        value += delta;
    }
    value = std::clamp(value, 0LL, most);
    _caret = std::string::npos;
    SetText(std::to_string(value));
    _caret = _text.size();
    _blinkStart = Time::unscaledTime();
}

// ---- typing --------------------------------------------------------------------------------------------

bool InputField::Repeating(int key) {
    auto sc = static_cast<SDL_Scancode>(key);
    float now = Time::unscaledTime();
    if (Input::GetKeyDown(sc)) {
        _repeatKey = key;
        _repeatAt = now + kRepeatDelay;
        return true;
    }
    if (_repeatKey == key && Input::GetKey(sc) && now >= _repeatAt) {
        _repeatAt = now + kRepeatInterval;
        return true;
    }
    return false;
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    size_t caretBefore = _caret;
    const std::string& typed = Input::inputString();
    if (!typed.empty()) Insert(typed);
    if (Repeating(SDL_SCANCODE_BACKSPACE)) Backspace();
    if (Repeating(SDL_SCANCODE_DELETE)) DeleteForward();
    if (Repeating(SDL_SCANCODE_LEFT)) _caret = PreviousBoundary(_text, _caret);
    if (Repeating(SDL_SCANCODE_RIGHT)) _caret = NextBoundary(_text, _caret);
    if (Input::GetKeyDown(SDL_SCANCODE_HOME)) _caret = 0;
    if (Input::GetKeyDown(SDL_SCANCODE_END)) _caret = _text.size();
    bool ctrl = Input::GetKey(SDL_SCANCODE_LCTRL) || Input::GetKey(SDL_SCANCODE_RCTRL);
    if (ctrl && Input::GetKeyDown(SDL_SCANCODE_V) && SDL_HasClipboardText()) {
        char* clip = SDL_GetClipboardText();
        if (clip) {
            Insert(clip);
            SDL_free(clip);
        }
    }
    if (_caret != caretBefore) _blinkStart = Time::unscaledTime();
    if (Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_KP_ENTER) ||
        Input::GetKeyDown(SDL_SCANCODE_ESCAPE))
        DeactivateInputField();
}

}  // namespace engine
