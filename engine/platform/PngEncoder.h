#pragma once
// PNG bytes of a surface, made in memory so that the file is written whole by FileIO. The desktop
// encodes with SDL_image; the browser build, which has no SDL_image, with stb's writer.

#include <SDL.h>

#include <string>

namespace engine {

class PngEncoder {
  public:
    // False (with SDL's error set) when the surface cannot be encoded.
    static bool Encode(SDL_Surface* surface, std::string& out);
};

}  // namespace engine
