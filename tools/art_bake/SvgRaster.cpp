#include "SvgRaster.h"

#include <SDL.h>

#include <cstdint>

namespace floe::art {

SvgRaster::SvgRaster(const std::string& path) : _document(engine::SvgDocument::Open(path, &_error)) {}

std::vector<unsigned char> SvgRaster::Draw(int width, int height, std::string* why) const {
    if (!_document || width <= 0 || height <= 0) {
        if (why) *why = _document ? "no pixels asked for" : _error;
        return {};
    }
    const engine::Vector2 size = _document->size();
    SDL_Surface* surface = _document->Render(engine::Rect{0, 0, size.x, size.y}, width, height, why);
    if (!surface) return {};
    // ARGB8888 words to RGBA bytes.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(
            static_cast<const unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        unsigned char* out = &rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, out += 4) {
            const uint32_t p = in[x];
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            out[3] = static_cast<unsigned char>(p >> 24);
        }
    }
    SDL_FreeSurface(surface);
    return rgba;
}

}  // namespace floe::art
