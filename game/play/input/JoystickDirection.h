#pragma once
// The snapped direction of a joystick. Also reachable as CorvaneJoystick::JoystickDirection; it lives
// here so the configuration record can hold one without including the component.

#include <cstdint>

namespace floe {

enum class JoystickDirection : int32_t {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    DiagonalUpRight = 5,
    DiagonalUpLeft = 6,
    DiagonalDownRight = 7,
    DiagonalDownLeft = 8,
};

}  // namespace floe
