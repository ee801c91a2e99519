#pragma once
// Marks an object that must not be shown to players under 13 (a rewarded-ad offer, a link out of the
// game): it is active exactly when the age gate's range is not YoungerThanThirteen, checked on its first
// frame and again whenever the gate sets up the scene.

#include "engine/core/Component.h"

namespace floe {

class GameObjectDisabledOnUnderAge final : public engine::Component {
  public:
    void DisabledOnUnderAge();

  protected:
    void Start() override { DisabledOnUnderAge(); }
};

}  // namespace floe
