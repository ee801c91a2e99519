/*
 * Spins the rectangle by tweening to an absolute angle of plus or minus 360 degrees on one axis.
 * BeginCycles works that angle out and must run before AppendCycle uses it; AppendRest returns to
 * the angles Awake read.
 */
#include "game/kit/animation/UIRectTransformFullRotationAnimator.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"

namespace floe {

void UIRectTransformFullRotationAnimator::Awake() {
    _rectTransform = rectTransform();
    if (_rectTransform) _sourceRotation = _rectTransform->eulerAngles();
}

void UIRectTransformFullRotationAnimator::BeginCycles() {
    const float angle = _rotateDirectionType == RotateDirectionType::Forwards ? -360.0f : 360.0f;
    // Clearing first leaves one axis non-zero even after an earlier start: Backwards about Y gives
    // (0, 360, 0), Forwards about Z gives (0, 0, -360).
    _turn = {};
    switch (_rotateAxisType) {
        case RotateAxisType::X:
            _turn.x = angle;
            break;
        case RotateAxisType::Y:
            _turn.y = angle;
            break;
        case RotateAxisType::Z:
            _turn.z = angle;
            break;
    }
}

void UIRectTransformFullRotationAnimator::AppendCycle(engine::Sequence& sequence) {
    // Through the whole angle: the shortest way from 0 to -360 would not move at all.
    sequence.Append(engine::DORotate(*_rectTransform, _turn, Duration(), engine::RotateMode::FastBeyond360)
                        .SetEase(Ease()));
}

void UIRectTransformFullRotationAnimator::AppendRest(engine::Sequence& sequence) {
    sequence.Append(engine::DORotate(*_rectTransform, _sourceRotation, 0).SetEase(Ease()));
}

}  // namespace floe
