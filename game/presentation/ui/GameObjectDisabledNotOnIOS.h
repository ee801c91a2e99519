#pragma once
// Marks an object that only an iOS build shows (a restore-purchases button, an Apple-only notice): it
// deactivates itself on creation on every other platform.

#include "engine/core/Component.h"

namespace floe {

class GameObjectDisabledNotOnIOS final : public engine::Component {
  protected:
    void Awake() override;
};

}  // namespace floe
