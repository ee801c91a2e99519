#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Slider::Slider(const Def& def)
    : Selectable(def),
      _fillRect(def.fillRect),
      _handleRect(def.handleRect),
      _direction(def.direction),
      _minValue(def.minValue),
      _maxValue(def.maxValue),
      _wholeNumbers(def.wholeNumbers),
      _keyStep(def.keyStep),
      _value(0) {
    _value = ClampValue(def.value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    if (!std::isfinite(v)) v = _minValue;
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    v = std::clamp(v, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    if (v == _value) {
        UpdateVisuals();
        return;
    }
    _value = v;
    UpdateVisuals();
    if (notify) _onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
    if (std::fabs(_maxValue - _minValue) < 1e-6f) return 0;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    bool rev = reversed();
    if (_fillRect) {
        Image* fillImage = _fillRect->sceneObject()->GetComponent<Image>();
        if (fillImage && fillImage->type() == Image::Type::Filled) {
            fillImage->SetFillAmount(n);
        } else {
            Vector2 mn{0, 0}, mx{1, 1};
            if (a == 0) {
                (rev ? mn.x : mx.x) = rev ? 1 - n : n;
            } else {
                (rev ? mn.y : mx.y) = rev ? 1 - n : n;
            }
            _fillRect->SetAnchors(mn, mx);
        }
    }
    if (_handleRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        float at = rev ? 1 - n : n;
        if (a == 0) {
            mn.x = mx.x = at;
        } else {
            mn.y = mx.y = at;
        }
        _handleRect->SetAnchors(mn, mx);
    }
}

RectTransform* Slider::DragArea() const {
    if (_handleRect && _handleRect->sceneObject()->parent())
        return _handleRect->sceneObject()->parent()->rectTransform();
    if (_fillRect && _fillRect->sceneObject()->parent())
        return _fillRect->sceneObject()->parent()->rectTransform();
    return rectTransform();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    _grabOffset = {};
    if (_handleRect && RectTransformUtility::RectangleContainsScreenPoint(*_handleRect, eventData.position,
                                                                          eventData.pressEventCamera())) {
        _grabOffset = RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *_handleRect, eventData.position, eventData.pressEventCamera());
        _grabOffset -= _handleRect->rect().center();
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // A slider follows the finger at once, without waiting for the drag threshold.
    eventData.useDragThreshold = false;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = DragArea();
    if (!area) return;
    Rect r = area->rect();
    float length = axis() == 0 ? r.width : r.height;
    if (length <= 0) return;
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                             eventData.pressEventCamera());
    local -= _grabOffset;
    float t = axis() == 0 ? (local.x - r.x) / length : (local.y - r.y) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

bool Slider::OnMove(MoveDirection direction) {
    if (!IsInteractable()) return false;
    bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    if (horizontal != (axis() == 0)) return false;
    bool towardsMax = direction == MoveDirection::Right || direction == MoveDirection::Up;
    if (reversed()) towardsMax = !towardsMax;
    float step = (_maxValue - _minValue) * _keyStep;
    if (_wholeNumbers) step = std::max(1.0f, std::round(step));
    SetValue(_value + (towardsMax ? step : -step));
    return true;
}

}  // namespace engine
