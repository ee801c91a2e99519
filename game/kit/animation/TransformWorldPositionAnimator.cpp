/*
 * Builds each round of waypoints as one sequence of waits and moves. Awake sets the transform only
 * when the whole list is usable, and HasTarget reports that pointer, so the base class refuses to
 * start otherwise and the hooks below need no checks of their own.
 */
#include "game/kit/animation/TransformWorldPositionAnimator.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

void TransformWorldPositionAnimator::Awake() {
    const auto& points = _transformWorldPositionAnimatorDataArray;
    // The empty check is needed because all_of is true for an empty list.
    const bool usable = !points.empty() && std::all_of(points.begin(), points.end(),
                                                       [](const auto& p) { return p.Position != nullptr; });
    if (!usable) {
        Debug::LogWarning("TransformWorldPositionAnimator on " + sceneObject()->name() +
                          " needs at least one waypoint, each with a position object");
        return;
    }
    _transform = &transform();
}

void TransformWorldPositionAnimator::AppendCycle(engine::Sequence& sequence) {
    for (const TransformWorldPositionAnimatorData& point : _transformWorldPositionAnimatorDataArray) {
        sequence.AppendInterval(point.DelayUntilStart);
        // The waypoint is read while the cycle is built, so a marker moved later counts from the
        // next round.
        sequence.Append(
            engine::DOMove(*_transform, point.Position->transform().localPosition(), point.Duration)
                .SetEase(point.EaseType));
    }
}

// Must match what AppendCycle adds: two waypoints with waits of 0.5 s and moves of 1 s give 3 s.
float TransformWorldPositionAnimator::CycleLength() const {
    float seconds = 0;
    for (const TransformWorldPositionAnimatorData& point : _transformWorldPositionAnimatorDataArray)
        seconds += point.DelayUntilStart + point.Duration;
    return seconds;
}

void TransformWorldPositionAnimator::AppendRest(engine::Sequence& sequence) {
    const TransformWorldPositionAnimatorData& first = _transformWorldPositionAnimatorDataArray.front();
    sequence.Append(
        engine::DOMove(*_transform, first.Position->transform().localPosition(), 0).SetEase(first.EaseType));
}

}  // namespace floe
