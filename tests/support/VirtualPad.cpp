/*
 * Drives a virtual SDL joystick: the constructor attaches and opens it, and the setters change
 * state that SDL turns into events when it next updates.
 */
#include "tests/support/VirtualPad.h"

#include <gtest/gtest.h>

namespace floe::test {

VirtualPad::VirtualPad() {
    _index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(_index, 0) << SDL_GetError();
    _joystick = SDL_JoystickOpen(_index);
    EXPECT_NE(_joystick, nullptr) << SDL_GetError();
}

void VirtualPad::Stick(engine::Vector2 v) {
    SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(v.x * 32767));
    // SDL's y axis grows downward, so up is negated: y 1 becomes -32767.
    SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-v.y * 32767));
}

void VirtualPad::Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(_joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::Unplug() {
    // Lets the destructor run after an explicit Unplug.
    if (!_joystick) return;
    SDL_JoystickClose(_joystick);
    SDL_JoystickDetachVirtual(_index);
    _joystick = nullptr;
}

}  // namespace floe::test
