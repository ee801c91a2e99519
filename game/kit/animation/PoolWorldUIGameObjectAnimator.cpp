/*
 * Reads the pool type only at hand-back, so later changes count.
 */
#include "game/kit/animation/PoolWorldUIGameObjectAnimator.h"

namespace floe {

void PoolWorldUIGameObjectAnimator::ReturnToPool() {
    ReturnTo(_returnPoolType);
}

}  // namespace floe
