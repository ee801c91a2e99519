#include "animation/PoolWorldUIImageAndTextAnimator.h"

#include "engine/ui/Text.h"
#include "gameplay/PoolController.h"

namespace floe {

void PoolWorldUIImageAndTextAnimator::StartAnimation(const std::string& textContent) {
    if (Animating()) return;
    if (Text()) Text()->SetText(textContent);
    BeginAnimation();
}

void PoolWorldUIImageAndTextAnimator::ReturnToPool() {
    PoolController* pools = PoolController::Instance();
    if (pools)
        pools->ReturnPooledObject(PoolType::WorldUIImageAndText, sceneObject());
    else
        sceneObject()->SetActive(false);  // no pools in this scene: at least do not linger
}

}  // namespace floe
