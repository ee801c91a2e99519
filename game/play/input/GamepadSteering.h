#pragma once
// Steering and buttons from game controllers. Every plugged-in pad counts, so a pad plugged in or out in
// the middle of a run simply joins or leaves. The left stick has a radial dead zone: inside it the stick
// reads zero, and beyond it the range is stretched so the push still grows smoothly from 0 to 1.

#include <SDL_gamecontroller.h>

#include "engine/core/Math.h"

namespace floe {

class GamepadSteering {
  public:
    // The left stick of the first pad pushed beyond `deadZone` (0..1 of full travel), length at most 1;
    // the zero vector when none is.
    static engine::Vector2 Direction(float deadZone);
    // Whether the button went down this frame on any pad, or is held on any pad.
    static bool AnyButtonDown(SDL_GameControllerButton button);
    static bool AnyButtonHeld(SDL_GameControllerButton button);
};

}  // namespace floe
