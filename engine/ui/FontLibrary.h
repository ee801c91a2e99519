#pragma once
// The game's typeface, Quicksand, opened through SDL2_ttf at the pixel sizes labels are drawn at.
// Files come from Application::assetsPath()/fonts (the build places them there), falling back to the
// system's copy. A font that cannot be opened is logged once and gives nullptr; labels then draw nothing.

#include <memory>
#include <string>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontWeight { Regular, Medium, Bold };

using FontPtr = std::shared_ptr<TTF_Font>;
class GlyphCache;

class FontLibrary {
  public:
    // The face at `pixelSize` pixels per em (clamped to 1..kMaxPixelSize). Kept open while it is held or
    // recently used.
    static FontPtr Get(FontWeight weight, int pixelSize);
    // The glyphs of that face rendered so far (made on first use; it holds the font). nullptr when the
    // font cannot be opened.
    static std::shared_ptr<GlyphCache> Glyphs(FontWeight weight, int pixelSize);
    static std::string FontPath(FontWeight weight);
    // Closes every font nothing holds (tests, scene changes).
    static void ReleaseUnused();
    static constexpr int kMaxPixelSize = 512;
};

}  // namespace engine
