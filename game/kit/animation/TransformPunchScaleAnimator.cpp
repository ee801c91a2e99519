/*
 * Makes the object's own transform the target of the punch.
 */
#include "game/kit/animation/TransformPunchScaleAnimator.h"

namespace floe {

engine::Transform* TransformPunchScaleAnimator::LookUpTarget() {
    _transform = &transform();
    return _transform;
}

}  // namespace floe
