/*
 * Shows a pooled splash where a given object is and hands it back to the pool when its animation
 * fires SplashEnd.
 */
#include "game/play/gameplay/Splash.h"

#include "engine/render/Animator.h"
#include "game/play/gameplay/PoolController.h"

namespace floe {

void Splash::Awake() {
    if (auto* animator = GetComponent<engine::Animator>())
        animator->AddEventListener("SplashEnd", [this] { SplashNow(); });
}

void Splash::Setup(engine::SceneObject* newPos) {
    // Copied once, so the splash stays put if that object moves on.
    if (newPos) transform().SetPosition(newPos->transform().position());
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play("Splash");
}

void Splash::ReturnToPool() {
    if (PoolController* pools = PoolController::Instance())
        pools->ReturnPooledObject(PoolType::Splash, sceneObject());
}

}  // namespace floe
