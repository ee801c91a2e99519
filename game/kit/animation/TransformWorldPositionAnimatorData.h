#pragma once
// One waypoint of a TransformWorldPositionAnimator: wait, then move there.

#include "engine/tween/Ease.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct TransformWorldPositionAnimatorData {
    // The object whose local position is the waypoint (a marker placed in the scene).
    engine::SceneObject* Position = nullptr;
    float DelayUntilStart = 0;  // seconds before the move
    float Duration = 1;         // seconds of the move
    engine::Ease EaseType = engine::Ease::Linear;
};

}  // namespace floe
