#pragma once
// The splash where the player or a penguin falls into the water; its animation gives it back at the end.

#include "engine/core/Component.h"

namespace floe {

class Splash final : public engine::Component {
  public:
    void Setup(engine::SceneObject* newPos);
    void SplashNow() { ReturnToPool(); }
    void ReturnToPool();

  protected:
    void Awake() override;
};

}  // namespace floe
