#pragma once
// The glyphs of one font at one pixel size, each rendered once through SDL_ttf and kept, so that a label
// whose text changes (a score, a coin count) is measured and drawn again without allocating: SDL_ttf
// makes a HarfBuzz buffer and surfaces on every call.
//
// Text is shaped by the same HarfBuzz SDL_ttf uses, on a face of our own at the same size and hinting,
// and the glyphs are placed and joined as SDL_ttf places and joins them, so the picture is SDL_ttf's.
// Text that does not shape to one glyph per character at its plain place (ligatures, marks, scripts that
// join or reorder) answers false here and is left to SDL_ttf's own calls. Where HarfBuzz is not built
// in (the browser), every call answers false.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontLibrary.h"

namespace engine {

class GlyphCache {
  public:
    // A line of text as TTF_RenderUTF8_Blended would make it: its coverage, one byte a pixel.
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;  // width * height, rows from the top; keeps its room between calls
    };

    // `file` holds the font's bytes (the face reads from it); `pixelSize` is the size `font` was opened at.
    GlyphCache(FontPtr font, std::shared_ptr<const std::string> file, int pixelSize);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    const FontPtr& font() const { return _font; }
    // Whether this build shapes text itself (false: every call below answers false).
    bool shapes() const;

    // The width TTF_SizeUTF8 gives; false when the text needs SDL_ttf.
    bool Measure(std::string_view text, int& width);
    // The coverage TTF_RenderUTF8_Blended gives (an empty picture for text of no width); false when the
    // text needs SDL_ttf.
    bool Compose(std::string_view text, Picture& out);
    // Renders the glyphs of `characters` now (while a scene loads), so drawing them later allocates nothing.
    void Warm(std::string_view characters);

    // Glyphs rendered so far (tests of the cache).
    size_t glyphCount() const { return _loaded; }

  private:
    struct Shaper;
    struct Glyph {
        bool loaded = false;
        bool valid = false;                          // loaded and drawable by this path
        int left = 0, width = 0, top = 0, rows = 0;  // SDL_ttf's box of the glyph, pixels
        int imageX = 0, imageY = 0;                  // the image's top-left from the pen and the line's top
        int imageW = 0, imageH = 0;
        size_t offset = 0;  // of the image in _atlas
    };
    struct Placed {
        const Glyph* glyph;
        int32_t x;  // pen position, 26.6 pixels
    };
    // Shapes into _placed and finds the line's box; false when the text needs SDL_ttf.
    bool Lay(std::string_view text);
    bool LayAnew(std::string_view text);
    const Glyph* Find(uint32_t codepoint);
    const Glyph& Load(uint32_t codepoint);

    FontPtr _font;
    std::shared_ptr<const std::string> _file;
    std::unique_ptr<Shaper> _shaper;
    int _ascent = 0, _height = 0;
    std::vector<Glyph> _ascii;  // by code point below 128; filled as met
    std::unordered_map<uint32_t, Glyph> _others;
    std::vector<uint8_t> _atlas;  // every glyph's coverage, one after another
    std::vector<Placed> _placed;
    int _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
    size_t _loaded = 0;
    // The text last laid out, and whether it could be: _placed and the box are still its.
    std::string _laidText;
    bool _laidValid = false;
    bool _laidOk = false;
};

}  // namespace engine
