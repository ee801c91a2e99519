#include "tests/support/SdlEvents.h"

#include "engine/platform/Screen.h"

namespace floe::test {

namespace {
Sint32 Row(float viewY) {
    return static_cast<Sint32>(static_cast<float>(engine::Screen::height()) - viewY);
}
bool Push(SDL_Event& e) {
    return SDL_PushEvent(&e) == 1;
}
}  // namespace

bool PushMouseMove(engine::Vector2 view) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(view.x);
    e.motion.y = Row(view.y);
    return Push(e);
}

bool PushMouseButton(bool down, engine::Vector2 view) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(view.x);
    e.button.y = Row(view.y);
    return Push(e);
}

bool PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return Push(e);
}

bool PushKey(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return Push(e);
}

}  // namespace floe::test
