/*
 * Hands the object's own rectangle to the inherited punch animation as its target.
 */
#include "game/kit/animation/UIRectTransformPunchScaleAnimator.h"

#include "engine/core/RectTransform.h"

namespace floe {

engine::Transform* UIRectTransformPunchScaleAnimator::LookUpTarget() {
    _rectTransform = rectTransform();
    return _rectTransform;
}

}  // namespace floe
