/*
 * Supplies a cycle of two tweens, out to the animation scale and back to the scale stored in
 * Awake.
 */
#include "game/kit/animation/ScalePulseAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"

namespace floe {

void ScalePulseAnimator::Awake() {
    _target = LookUpTarget();
    if (_target) _sourceScale = _target->localScale();
}

void ScalePulseAnimator::AppendCycle(engine::Sequence& sequence) {
    // x and y are absolute scales, not factors: 1.04 means 4 % growth only where the source scale
    // is 1.
    const engine::Vector3 swollen{_animationScale.x, _animationScale.y, _sourceScale.z};
    sequence.Append(engine::DOScale(*_target, swollen, Duration()).SetEase(Ease()))
        .Append(engine::DOScale(*_target, _sourceScale, Duration()).SetEase(Ease()));
}

void ScalePulseAnimator::AppendRest(engine::Sequence& sequence) {
    sequence.Append(engine::DOScale(*_target, _sourceScale, 0).SetEase(Ease()));
}

}  // namespace floe
