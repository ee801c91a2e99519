/*
 * Tweens sizeDelta to the animation size and back to the size read in Awake, which rest restores
 * too.
 */
#include "game/kit/animation/UIRectTransformSizeDeltaAnimator.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"

namespace floe {

void UIRectTransformSizeDeltaAnimator::Awake() {
    _rectTransform = rectTransform();
    // Read only once: if the size is changed elsewhere later, the next cycle still returns to this
    // value.
    if (_rectTransform) _sourceSizeDelta = _rectTransform->sizeDelta();
}

void UIRectTransformSizeDeltaAnimator::AppendCycle(engine::Sequence& sequence) {
    sequence.Append(engine::DOSizeDelta(*_rectTransform, _animationSizeDelta, Duration()).SetEase(Ease()))
        .Append(engine::DOSizeDelta(*_rectTransform, _sourceSizeDelta, Duration()).SetEase(Ease()));
}

void UIRectTransformSizeDeltaAnimator::AppendRest(engine::Sequence& sequence) {
    sequence.Append(engine::DOSizeDelta(*_rectTransform, _sourceSizeDelta, 0).SetEase(Ease()));
}

}  // namespace floe
