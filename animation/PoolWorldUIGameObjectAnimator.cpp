#include "animation/PoolWorldUIGameObjectAnimator.h"

#include "gameplay/PoolController.h"

namespace floe {

void PoolWorldUIGameObjectAnimator::ReturnToPool() {
    PoolController* pools = PoolController::Instance();
    if (pools)
        pools->ReturnPooledObject(_returnPoolType, sceneObject());
    else
        sceneObject()->SetActive(false);  // no pools in this scene: at least do not linger
}

}  // namespace floe
