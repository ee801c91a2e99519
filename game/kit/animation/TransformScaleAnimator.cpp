/*
 * Makes the object's own transform the target of the pulse.
 */
#include "game/kit/animation/TransformScaleAnimator.h"

namespace floe {

engine::Transform* TransformScaleAnimator::LookUpTarget() {
    return &transform();
}

}  // namespace floe
