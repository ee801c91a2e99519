// The browser's SDL_ttf is built without HarfBuzz, so its placing is not the one this cache copies:
// every label goes through SDL_ttf's own calls there.
#include "engine/ui/GlyphCache.h"

namespace engine {

struct GlyphCache::Shaper {};

GlyphCache::GlyphCache(FontPtr font, std::shared_ptr<const std::string> file, int)
    : _font(std::move(font)), _file(std::move(file)) {}

GlyphCache::~GlyphCache() = default;

bool GlyphCache::shapes() const {
    return false;
}

bool GlyphCache::Measure(std::string_view, int&) {
    return false;
}

bool GlyphCache::Compose(std::string_view, Picture&) {
    return false;
}

void GlyphCache::Warm(std::string_view) {}

}  // namespace engine
