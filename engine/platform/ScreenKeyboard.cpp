#include "engine/platform/ScreenKeyboard.h"

#include <SDL.h>

namespace engine {

void ScreenKeyboard::Show() {
    SDL_StartTextInput();
}

void ScreenKeyboard::Hide() {
    SDL_StopTextInput();
}

}  // namespace engine
