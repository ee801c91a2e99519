#pragma once
// A one-line text field. A tap gives it keyboard focus (and, on a phone, the on-screen keyboard): typed
// text goes in at the caret, Backspace and Delete remove letters (repeating while held), the arrow keys,
// Home and End move the caret, Ctrl+V pastes, and Return, Escape or a tap elsewhere ends editing.
// IntegerNumber fields take only digits and a leading minus. The character limit counts letters, not
// bytes. onValueChanged is heard on every change, onEndEdit when editing ends.
// A pad has no letters: pad A on a focused IntegerNumber field starts editing it by pad, and up and down
// then step the number by one, left and right by ten (FocusNavigator sends them); pad A or B ends it.

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class Text;
class InputFieldCaret;

class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public IDeselectHandler,
                         public IMoveHandler,
                         public ISubmitHandler {
  public:
    enum class ContentType { Standard, IntegerNumber };
    struct Def : Selectable::Def {
        Text* textComponent = nullptr;   // shows the text (rich text is switched off on it)
        Graphic* placeholder = nullptr;  // shown while the field is empty
        ContentType contentType = ContentType::Standard;
        int characterLimit = 0;  // 0: no limit
        std::string text;
        Color caretColor = Color::FromRgb(0x1F2428);
        float caretWidth = 2;          // canvas units
        float caretBlinkRate = 0.85f;  // blinks per second
        int padStartValue = 0;         // what an empty number field shows at the pad's first step
    };
    InputField() : InputField(Def{}) {}
    explicit InputField(const Def& def);

    const std::string& text() const { return _text; }
    // Kept to the content type and the limit; listeners hear of a change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    ContentType contentType() const { return _contentType; }
    int characterLimit() const { return _characterLimit; }
    Text* textComponent() const { return _textComponent; }
    Graphic* placeholder() const { return _placeholder; }

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Byte offset of the caret in the text.
    size_t caretPosition() const { return _caret; }
    void SetCaretPosition(size_t offset);
    bool caretVisible() const;
    Color caretColor() const { return _caretColor; }
    float caretWidth() const { return _caretWidth; }

    UIEvent<const std::string&>& onValueChanged() { return _onValueChanged; }
    UIEvent<const std::string&>& onEndEdit() { return _onEndEdit; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    // Keys and pads: the focus on the field is editing it; left and right move the caret until it
    // reaches an end, then the focus moves on.
    bool OnMove(MoveDirection direction) override;
    void OnSubmit() override { ActivateInputField(); }

    // Editing a number by pad; only an IntegerNumber field that has the focus takes it.
    bool isPadEditing() const { return _padEditing; }
    bool BeginPadEdit();
    void EndPadEdit();
    // Adds `delta` to the number, kept from zero up to the most digits the limit allows; an empty
    // field first takes padStartValue.
    void StepByPad(int delta);
    int padStartValue() const { return _padStartValue; }

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    std::string Filter(const std::string& text, size_t insertAt, const std::string& existing) const;
    void Insert(const std::string& typed);
    void Replace(std::string text, bool notify);
    void Backspace();
    void DeleteForward();
    void ShowText();
    void Begin();
    void End();
    bool Repeating(int key);

    Text* _textComponent;
    Graphic* _placeholder;
    ContentType _contentType;
    int _characterLimit;
    std::string _text;
    Color _caretColor;
    float _caretWidth;
    float _caretBlinkRate;
    int _padStartValue;
    size_t _caret = 0;
    bool _padEditing = false;
    bool _focused = false;
    bool _notifying = false;
    float _blinkStart = 0;
    int _repeatKey = -1;
    float _repeatAt = 0;
    InputFieldCaret* _caretGraphic = nullptr;
    UIEvent<const std::string&> _onValueChanged;
    UIEvent<const std::string&> _onEndEdit;
};

}  // namespace engine
