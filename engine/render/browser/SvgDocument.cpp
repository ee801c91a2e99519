#include "engine/render/SvgDocument.h"

#include "engine/core/Log.h"

namespace engine {

// The browser has no SVG renderer of ours: sprites come from the art baked at build time. Until a
// sprite is found there it is drawn as the placeholder; that is said once, not for every picture.
std::unique_ptr<SvgDocument> SvgDocument::Open(const std::string& path, std::string* why) {
    static bool told = false;
    if (!told) {
        told = true;
        Log::Warning("Sprites: this build draws no SVG files (first asked for: " + path + ")");
    }
    if (why) *why = "SVG files are not drawn in the browser build";
    return nullptr;
}

void SvgDocument::LoadLibraryInBackground() {}

SvgDocument::~SvgDocument() = default;

SDL_Surface* SvgDocument::Render(const Rect&, int, int, std::string* why) const {
    if (why) *why = "SVG files are not drawn in the browser build";
    return nullptr;
}

bool SvgDocument::RenderInto(const Rect&, int, int, uint32_t*, int, std::string* why) const {
    if (why) *why = "SVG files are not drawn in the browser build";
    return false;
}

}  // namespace engine
