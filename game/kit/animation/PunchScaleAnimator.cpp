/*
 * Supplies the punch tween and the rest step that the base class loop plays. The scale the object
 * has in Awake counts as its rest size, and the rest step sets it again.
 */
#include "game/kit/animation/PunchScaleAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"

namespace floe {

namespace {
// A breath after the punch so it has fully settled before the next one.
constexpr float kSettleSeconds = 0.05f;
}  // namespace

void PunchScaleAnimator::Awake() {
    _target = LookUpTarget();
    if (_target) _sourceScale = _target->localScale();
}

void PunchScaleAnimator::AppendCycle(engine::Sequence& sequence) {
    sequence.Append(engine::DOPunchScale(*_target, _animationPunchScale, Duration(), _animationVibrato,
                                         _animationElasticity)
                        .SetEase(Ease()));
}

// With a duration of 0.4 s and a delay of 1 s, the next punch is built after 1.45 s.
float PunchScaleAnimator::CycleLength() const {
    return Duration() + kSettleSeconds + NextAnimationDelay();
}

void PunchScaleAnimator::AppendRest(engine::Sequence& sequence) {
    sequence.Append(engine::DOScale(*_target, _sourceScale, 0).SetEase(Ease()));
}

}  // namespace floe
