/*
 * Sums opposing keys per axis, then normalizes: right plus up gives (1, 1), scaled to about (0.71,
 * 0.71), while right plus left cancels to 0.
 */
#include "game/play/input/KeyboardSteering.h"

#include "game/play/input/ControlBindings.h"

namespace floe {

engine::Vector2 KeyboardSteering::Direction(const ControlBindings& bindings) {
    using A = ControlBindings::Action;
    float x = 0, y = 0;
    if (bindings.Held(A::SteerRight)) x += 1;
    if (bindings.Held(A::SteerLeft)) x -= 1;
    if (bindings.Held(A::SteerUp)) y += 1;
    if (bindings.Held(A::SteerDown)) y -= 1;
    return engine::Vector2{x, y}.Normalized();
}

}  // namespace floe
