/*
 * Stateless helpers: the constants are compile-time values, and the functions work on a copy of
 * the vector they are given.
 */
#pragma once
// Direction constants and copy-with-components-changed helpers for 3-component vectors.

#include "engine/core/Math.h"

namespace floe {

class Vector3Extension {
  public:
    // Depth runs along z, with forward positive and back negative.
    static constexpr engine::Vector3 back{0, 0, -1};
    static constexpr engine::Vector3 down{0, -1, 0};
    static constexpr engine::Vector3 forward{0, 0, 1};
    static constexpr engine::Vector3 left{-1, 0, 0};
    static constexpr engine::Vector3 one{1, 1, 1};
    static constexpr engine::Vector3 right{1, 0, 0};
    static constexpr engine::Vector3 up{0, 1, 0};
    static constexpr engine::Vector3 zero{0, 0, 0};

    // (x, y); z is dropped.
    static engine::Vector2 ToVector2(engine::Vector3 vector);
    // The result has to be stored, since the argument itself is not changed: NewX on (1, 2, 3)
    // with 5 returns (5, 2, 3).
    static engine::Vector3 NewX(engine::Vector3 vector, float x);
    static engine::Vector3 NewY(engine::Vector3 vector, float y);
    static engine::Vector3 NewZ(engine::Vector3 vector, float z);
    static engine::Vector3 NewXY(engine::Vector3 vector, float x, float y);
    static engine::Vector3 NewXZ(engine::Vector3 vector, float x, float z);
    static engine::Vector3 NewYZ(engine::Vector3 vector, float y, float z);
};

}  // namespace floe
