#pragma once
// Steering from the keys and pad buttons bound to the four steer actions (WASD, the arrow keys and the
// D-pad unless the player rebound them). Opposite directions cancel; two neighbouring ones give a
// diagonal of length 1.

#include "engine/core/Math.h"

namespace floe {

class ControlBindings;

class KeyboardSteering {
  public:
    // Length 1 while a direction is held, the zero vector otherwise.
    static engine::Vector2 Direction(const ControlBindings& bindings);
};

}  // namespace floe
