#include "engine/platform/UrlOpener.h"

#include <SDL.h>

namespace engine {

bool UrlOpener::Open(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace engine
