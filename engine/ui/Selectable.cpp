#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

Selectable::Selectable(const Def& def)
    : _interactable(def.interactable),
      _navigable(def.navigable),
      _transition(def.transition),
      _colors(def.colors),
      _targetGraphic(def.targetGraphic) {}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    _pointerInside = _pointerDown = false;
    ApplyState(true);
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    if (!_interactable) _pointerDown = false;
    ApplyState(false);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    ApplyState(true);
}

Selectable::State Selectable::currentState() const {
    if (!_interactable) return State::Disabled;
    if (_pointerDown) return State::Pressed;
    if (_pointerInside) return State::Highlighted;
    return State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    if (!_targetGraphic || _transition != Transition::ColorTint) return;
    Color target;
    switch (currentState()) {
        case State::Normal:
            target = _colors.normalColor;
            break;
        case State::Highlighted:
            target = _colors.highlightedColor;
            break;
        case State::Pressed:
            target = _colors.pressedColor;
            break;
        case State::Disabled:
            target = _colors.disabledColor;
            break;
    }
    float k = _colors.colorMultiplier;
    target = {std::min(1.0f, target.r * k), std::min(1.0f, target.g * k), std::min(1.0f, target.b * k),
              std::min(1.0f, target.a * k)};
    if (instant || _colors.fadeDuration <= 0) {
        _targetGraphic->SetTint(target);
        _fading = false;
        return;
    }
    _fadeFrom = _targetGraphic->tint();
    _fadeTo = target;
    _fadeTime = 0;
    _fadeLength = _colors.fadeDuration;
    _fading = true;
}

void Selectable::Update() {
    if (!_fading || !_targetGraphic) return;
    _fadeTime += Time::unscaledDeltaTime();
    float t = std::clamp(_fadeTime / _fadeLength, 0.0f, 1.0f);
    _targetGraphic->SetTint(Color::Lerp(_fadeFrom, _fadeTo, t));
    if (t >= 1) _fading = false;
}

}  // namespace engine
