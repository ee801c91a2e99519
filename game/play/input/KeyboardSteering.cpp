#include "game/play/input/KeyboardSteering.h"

#include "engine/platform/Input.h"

namespace floe {

namespace {

bool Held(SDL_Scancode a, SDL_Scancode b) {
    return engine::Input::GetKey(a) || engine::Input::GetKey(b);
}

}  // namespace

engine::Vector2 KeyboardSteering::Direction() {
    float x = 0, y = 0;
    if (Held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) x += 1;
    if (Held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT)) x -= 1;
    if (Held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) y += 1;
    if (Held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)) y -= 1;
    return engine::Vector2{x, y}.Normalized();
}

}  // namespace floe
