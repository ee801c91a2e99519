#include "game/kit/animation/UIRectTransformDoubleScaleAnimator.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"

namespace floe {

namespace {
// A breath after the beat so it has fully settled before the next one.
constexpr float kSettleSeconds = 0.05f;
}  // namespace

UIRectTransformDoubleScaleAnimator::UIRectTransformDoubleScaleAnimator(const Def& def)
    : TweenAnimator(def),
      _animationFirstScale(def.animationFirstScale),
      _animationSecondScale(def.animationSecondScale),
      _ease(def.ease),
      _startDelay(def.startDelay),
      _firstScaleDuration(def.firstScaleDuration),
      _secondScaleDuration(def.secondScaleDuration),
      _nextAnimationDelay(def.nextAnimationDelay) {}

void UIRectTransformDoubleScaleAnimator::Awake() {
    _rectTransform = rectTransform();
    if (_rectTransform) _sourceScale = _rectTransform->localScale();
}

void UIRectTransformDoubleScaleAnimator::AppendCycle(engine::Sequence& sequence) {
    // The four steps keep the facility's own ease; the beat's ease bends the sequence as a whole.
    sequence.Append(engine::DOScale(*_rectTransform, _animationFirstScale, _firstScaleDuration))
        .Append(engine::DOScale(*_rectTransform, _sourceScale, _firstScaleDuration))
        .Append(engine::DOScale(*_rectTransform, _animationSecondScale, _secondScaleDuration))
        .Append(engine::DOScale(*_rectTransform, _sourceScale, _secondScaleDuration))
        .SetEase(_ease);
}

float UIRectTransformDoubleScaleAnimator::CycleLength() const {
    return 2 * _firstScaleDuration + 2 * _secondScaleDuration + kSettleSeconds + _nextAnimationDelay;
}

void UIRectTransformDoubleScaleAnimator::AppendRest(engine::Sequence& sequence) {
    sequence.Append(engine::DOScale(*_rectTransform, _sourceScale, 0).SetEase(_ease));
}

}  // namespace floe
