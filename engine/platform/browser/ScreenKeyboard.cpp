#include "engine/platform/ScreenKeyboard.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>

namespace {

void PushKey(SDL_Scancode scancode, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace

// Called by the page (browser/shell/pre.js) for what a phone's keyboard typed into the hidden field.
extern "C" EMSCRIPTEN_KEEPALIVE void floe_keyboard_text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

extern "C" EMSCRIPTEN_KEEPALIVE void floe_keyboard_backspace() {
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
}

extern "C" EMSCRIPTEN_KEEPALIVE void floe_keyboard_enter() {
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
}

namespace engine {

void ScreenKeyboard::Show() {
    SDL_StartTextInput();
    EM_ASM({
        if (Module.floeShowKeyboard) Module.floeShowKeyboard();
    });
}

void ScreenKeyboard::Hide() {
    SDL_StopTextInput();
    EM_ASM({
        if (Module.floeHideKeyboard) Module.floeHideKeyboard();
    });
}

}  // namespace engine
