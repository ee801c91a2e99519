#pragma once
// One drift of a pooled popup: a move by TargetPosition plus a random extra offset, within a time
// window measured from the end of the popup's start delay.

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace floe {

struct PoolWorldUIImageAndTextPositionAnimatorData {
    // How the extra offset of each axis comes from its two values (a, b).
    enum class BufferType : int32_t {
        BetweenBothValues = 0,  // anywhere from a to b, both included
        EitherValue = 1,        // exactly a or exactly b, even odds
    };

    float TotalDuration = 0;            // the popup's total duration, copied by the settings check
    engine::Vector3 TargetPosition{};   // the move, relative to where the popup starts (world units)
    bool _randomBufferEnabled = false;  // kept for designers; the extra offset is always drawn
    BufferType RandomBufferType = BufferType::BetweenBothValues;
    engine::Vector2 RandomXBufferPosition{};
    engine::Vector2 RandomYBufferPosition{};
    engine::Vector2 RandomZBufferPosition{};
    engine::Ease TargetPositionEase = engine::Ease::Linear;
    engine::Vector2 TargetPositionDuration{};  // (start, end) seconds
};

}  // namespace floe
