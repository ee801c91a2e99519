/*
 * Points the inherited scale pulse at the rectangle of its own object.
 */
#include "game/kit/animation/UIRectTransformScaleAnimator.h"

#include "engine/core/RectTransform.h"

namespace floe {

engine::Transform* UIRectTransformScaleAnimator::LookUpTarget() {
    _rectTransform = rectTransform();
    return _rectTransform;
}

}  // namespace floe
