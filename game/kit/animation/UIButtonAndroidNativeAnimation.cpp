/*
 * Plays a ripple on each press the button accepts. Awake looks up the parts, Start hides the
 * circle, and OnPointerDown moves it to the finger, resets it and starts growth and fade side by
 * side. No tween is stored, and each one is set to run on real time.
 */
#include "game/kit/animation/UIButtonAndroidNativeAnimation.h"

#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/kit/animation/GraphicTweens.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/kit/util/ColorExtension.h"

namespace floe {

void UIButtonAndroidNativeAnimation::Awake() {
    _button = GetComponent<engine::Button>();
    if (_circleImage) _circleRectTransform = _circleImage->rectTransform();
    if (!_button || !_circleRectTransform || !rectTransform())
        Debug::LogWarning("UIButtonAndroidNativeAnimation on " + sceneObject()->name() +
                          " needs a button on its object and a circle image under it; it shows no ripple");
}

void UIButtonAndroidNativeAnimation::Start() {
    if (!_circleRectTransform) return;
    engine::DOAnchorPos(*_circleRectTransform, {0, 0}, 0).SetUpdate(true);
    // Scale 0 keeps the circle out of sight until the first press.
    engine::DOScale(*_circleRectTransform, 0, 0).SetUpdate(true);
    _circleImage->SetColor(_pressedColor);
}

void UIButtonAndroidNativeAnimation::OnPointerDown(engine::PointerEventData& eventData) {
    if (!_button || !_circleRectTransform || !rectTransform()) return;
    if (!_button->IsInteractable()) return;
    // A screen canvas: its world space is view pixels, so no camera is needed.
    const engine::Vector2 press = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *rectTransform(), eventData.position);
    // Taken from the image once, so the reset and the fade start from the same colour and differ
    // only in the alpha passed.
    const engine::Color color = _circleImage->color();
    engine::DOAnchorPos(*_circleRectTransform, press, 0).SetUpdate(true);
    // The zero-length resets come before the timed tweens, so that the growth starts from scale 0
    // and the fade from alpha 1, even when an earlier ripple left other values.
    engine::DOScale(*_circleRectTransform, 0, 0).SetUpdate(true);
    DOColor(*_circleImage, ColorExtension::WithAlpha(color, 1), 0).SetUpdate(true);
    engine::DOScale(*_circleRectTransform, 1, _animationDuration).SetUpdate(true);
    DOColor(*_circleImage, ColorExtension::WithAlpha(color, 0), _animationDuration).SetUpdate(true);
}

}  // namespace floe
