#pragma once
// Steering from the keyboard: WASD or the arrow keys, by key position (scancodes), so the same four keys
// steer on every layout. Opposite keys cancel; two neighbouring keys give a diagonal of length 1.

#include "engine/core/Math.h"

namespace floe {

class KeyboardSteering {
  public:
    // Length 1 while a direction is held, the zero vector otherwise.
    static engine::Vector2 Direction();
};

}  // namespace floe
