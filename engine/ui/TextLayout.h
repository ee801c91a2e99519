#pragma once
// Styled runs set into lines of pixels: word wrapping at a width, line spacing, alignment of each line, and
// the picture of the whole block as one SDL surface. All sizes here are pixels of the surface, which labels
// make at the screen's own scale so text stays crisp.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/RichText.h"

struct SDL_Surface;

namespace engine {

class TextLayout {
  public:
    struct Settings {
        float pixelsPerUnit = 1;  // font sizes are canvas units; this many pixels each
        float wrapWidth = std::numeric_limits<float>::infinity();  // pixels; infinity: no wrapping
        float maxHeight = std::numeric_limits<float>::infinity();  // lines below this are dropped
        float lineSpacing = 1;
        float alignX = 0;  // each line's place in the block: 0 left, 0.5 centred, 1 right
        FontWeight weight = FontWeight::Regular;  // for text that is not bold
    };
    struct Segment {
        FontPtr font;
        std::shared_ptr<GlyphCache> glyphs;  // of `font`
        std::string text;
        Color color;
        int line = 0;
        float x = 0;  // from the line's left end
        float width = 0;
        size_t source = 0;  // byte offset of the text in the runs joined together
    };
    struct Line {
        float top = 0;  // down from the top of the block
        float height = 0;
        float ascent = 0;
        float width = 0;
        float x = 0;  // left end inside the block (alignment)
    };

    // Renders the glyphs of `characters` in the face `style` is drawn in with these settings, so that
    // text of them drawn later (a counter's digits) allocates nothing. For scene loading.
    static void WarmGlyphs(const TextStyle& style, const Settings& settings, std::string_view characters);

    // `base` gives the caret its height when there is no text.
    void Build(const std::vector<TextRun>& runs, const Settings& settings, const TextStyle& base);
    // Widest line and total height, pixels.
    Vector2 size() const { return _size; }
    const std::vector<Line>& lines() const { return _lines; }
    const std::vector<Segment>& segments() const { return _segments; }
    // Whether lines were dropped to keep within maxHeight.
    bool truncated() const { return _truncated; }
    static constexpr int kMaxPictureSide = 4096;
    // The picture's size in pixels: the block's, at most kMaxPictureSide on a side (0 x 0: nothing).
    int pictureWidth() const;
    int pictureHeight() const;
    // The text into straight-alpha ARGB pixels of at least the picture's size (`pitch` bytes a row):
    // the picture's rectangle is cleared and drawn, the rest left alone. Allocates nothing once the
    // glyphs have been met, unless the text needs SDL_ttf's own shaping.
    void RenderInto(uint32_t* pixels, int pitch) const;
    // A new ARGB surface with the text (nullptr when there is nothing to draw); the caller frees it.
    SDL_Surface* Render() const;

    // Caret place for a byte offset of the joined text: x from the block's left, y of the line's top.
    Vector2 CaretPosition(size_t byteOffset) const;
    float CaretHeight(size_t byteOffset) const;
    // The byte offset nearest a point (block pixels, y down from the top).
    size_t OffsetAt(Vector2 point) const;

  private:
    std::vector<Line> _lines;
    std::vector<Segment> _segments;
    Vector2 _size;
    bool _truncated = false;
    size_t _sourceLength = 0;
    float _emptyLineHeight = 0;
};

}  // namespace engine
