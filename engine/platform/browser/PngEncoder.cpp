#include "engine/platform/PngEncoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {

bool PngEncoder::Encode(SDL_Surface* surface, std::string& out) {
    // stb takes bytes in R, G, B, A order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return false;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    out.clear();
    const int ok = stbi_write_png_to_func(append, &out, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
    SDL_FreeSurface(rgba);
    if (!ok) SDL_SetError("the PNG writer refused the picture");
    return ok != 0;
}

}  // namespace engine
