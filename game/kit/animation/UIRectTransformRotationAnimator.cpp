/*
 * Leans the rectangle to the animation angles and back to those read in Awake, which are also the
 * rest pose.
 */
#include "game/kit/animation/UIRectTransformRotationAnimator.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"

namespace floe {

void UIRectTransformRotationAnimator::Awake() {
    _rectTransform = rectTransform();
    if (_rectTransform) _sourceRotation = _rectTransform->eulerAngles();
}

void UIRectTransformRotationAnimator::AppendCycle(engine::Sequence& sequence) {
    // Duration is the time of one way, so 0.4 s makes a tilt of 0.8 s, as CycleLength counts it.
    sequence.Append(engine::DORotate(*_rectTransform, _animationRotation, Duration()).SetEase(Ease()))
        .Append(engine::DORotate(*_rectTransform, _sourceRotation, Duration()).SetEase(Ease()));
}

void UIRectTransformRotationAnimator::AppendRest(engine::Sequence& sequence) {
    sequence.Append(engine::DORotate(*_rectTransform, _sourceRotation, 0).SetEase(Ease()));
}

}  // namespace floe
