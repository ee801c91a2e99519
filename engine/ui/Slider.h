#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider (a volume
// control). The fill rectangle stretches from the start to the value (or, when it holds a filled image,
// its fill amount follows), and the handle rectangle sits at the value. The press point counts from the
// handle's own centre when the press lands on the handle, so grabbing it does not make it jump. Keys and
// pads step it along its axis.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler,
                     public IMoveHandler,
                     public ISubmitHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    struct Def : Selectable::Def {
        RectTransform* fillRect = nullptr;
        RectTransform* handleRect = nullptr;
        Direction direction = Direction::LeftToRight;
        float minValue = 0;
        float maxValue = 1;
        bool wholeNumbers = false;
        float value = 0;
        // One key step, as a fraction of the range (whole-number sliders step by at least 1).
        float keyStep = 0.1f;
    };
    Slider() : Slider(Def{}) {}
    explicit Slider(const Def& def);

    float value() const { return _value; }
    // Clamped to the range (and rounded with wholeNumbers); listeners hear of a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool wholeNumbers() const { return _wholeNumbers; }
    Direction direction() const { return _direction; }
    RectTransform* fillRect() const { return _fillRect; }
    RectTransform* handleRect() const { return _handleRect; }
    UIEvent<float>& onValueChanged() { return _onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    // Left and right (up and down on an upright slider) step the value; the other axis moves on.
    bool OnMove(MoveDirection direction) override;
    // Enter does nothing to a slider: a tap at its centre would jump the value there.
    void OnSubmit() override {}

  protected:
    void OnEnable() override;

  private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    RectTransform* DragArea() const;
    int axis() const {
        return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    }

    RectTransform* _fillRect;
    RectTransform* _handleRect;
    Direction _direction;
    float _minValue;
    float _maxValue;
    bool _wholeNumbers;
    float _keyStep;
    float _value;
    Vector2 _grabOffset;
    UIEvent<float> _onValueChanged;
};

}  // namespace engine
