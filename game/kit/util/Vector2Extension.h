/*
 * Stateless helpers: the constants are compile-time values, and the functions return a new vector
 * that the caller has to store.
 */
#pragma once
// Direction constants and copy-with-one-component-changed helpers for 2-component vectors.

#include "engine/core/Math.h"

namespace floe {

class Vector2Extension {
  public:
    // The y axis points up, so down is negative.
    static constexpr engine::Vector2 down{0, -1};
    static constexpr engine::Vector2 left{-1, 0};
    static constexpr engine::Vector2 one{1, 1};
    static constexpr engine::Vector2 right{1, 0};
    static constexpr engine::Vector2 up{0, 1};
    static constexpr engine::Vector2 zero{0, 0};
    // The middle of the square from zero to one.
    static constexpr engine::Vector2 half{0.5f, 0.5f};

    // (x, y, 0).
    static engine::Vector3 ToVector3(engine::Vector2 vector);
    static engine::Vector2 NewX(engine::Vector2 vector, float x);
    static engine::Vector2 NewY(engine::Vector2 vector, float y);
};

}  // namespace floe
