#pragma once
// A game controller plugged into SDL as a virtual device: SDL itself puts its arrival, stick, buttons
// and removal on the event queue, as for a real pad. Needs SDL's game controller subsystem started.

#include <SDL.h>

#include "engine/core/Math.h"

namespace floe::test {

class VirtualPad {
  public:
    VirtualPad();
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Full travel is 1; y up, as the game reads it.
    void Stick(engine::Vector2 v);
    void Button(SDL_GameControllerButton b, bool down);
    void Unplug();

  private:
    int _index = -1;
    SDL_Joystick* _joystick = nullptr;
};

}  // namespace floe::test
