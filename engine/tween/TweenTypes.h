#pragma once
// The small option types that tween calls take.

#include <cstdint>

namespace engine {

// What a tween does when it reaches the end of one loop.
enum class LoopType : uint8_t {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play backwards to the start, then forwards again
    Incremental,  // keep going: each loop starts where the previous one ended
};

// How a rotation tween reaches its Euler angles.
enum class RotateMode : uint8_t {
    Fast,           // the shortest way (never more than 180 degrees)
    FastBeyond360,  // through the whole difference of the angles: from 0 to -360 is one full turn
    WorldAxisAdd,   // adds the angles to the rotation about the world axes
    LocalAxisAdd,   // adds the angles to the rotation about the object's own axes
};

// Where a shake pushes next.
enum class ShakeDirections : uint8_t {
    Alternating,  // roughly back and forth: each push is opposite the last, turned by up to `randomness`
    FullyRandom,  // every push in a new random direction
};

}  // namespace engine
