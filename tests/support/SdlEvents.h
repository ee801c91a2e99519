#pragma once
// Player input as SDL events, queued for the next frame's event pump. Points are in game-view pixels with
// the origin at the bottom left, as the screens lay out; SDL counts window rows from the top.

#include <SDL.h>

#include "engine/core/Math.h"

namespace floe::test {

// False when SDL's queue refused the event (SDL not started, queue full).
bool PushMouseMove(engine::Vector2 view);
bool PushMouseButton(bool down, engine::Vector2 view);
bool PushKey(SDL_Scancode key, bool down);
// Typed text, as SDL sends it while a text field is being edited (at most 31 bytes).
bool PushText(const char* text);

}  // namespace floe::test
