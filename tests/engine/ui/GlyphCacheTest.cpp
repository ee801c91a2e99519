/*
 * Holds glyph-by-glyph text composition to what SDL_ttf itself draws. Each test gets a cache from
 * FontLibrary for one weight and size and stops at once if it has no font or cannot shape. Lines
 * the cache accepts are measured and composed, then compared with Reference(), which renders
 * through the cache's own font, so both sides start from the same face. Lines it must not handle
 * are expected to come back false from both Measure and Compose. The last test watches
 * glyphCount() to see when new glyphs are made.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphCache.h"

namespace {

using engine::FontLibrary;
using engine::FontWeight;
using engine::GlyphCache;

// What the HUD and the menus show while playing: counters, times, scores, short words.
const char* const kHudTexts[] = {"0",
                                 "7",
                                 "1234567890",
                                 "x12",
                                 "x 3",
                                 "Score: 4,210",
                                 "AVG: 25",
                                 "Wave 3!",
                                 "00:59",
                                 "Best 12,345",
                                 "+50",
                                 "-1",
                                 "FPS: 57",
                                 "(x2) coins?",
                                 "Tap to play",
                                 "Penguin's scarf",
                                 "AVAWAY To Ty",
                                 "100%",
                                 "i/j;k_l"};

struct Face {
    FontWeight weight;
    int size;
};
// Every face is run against every string above: 7 faces by 19 texts, 133 comparisons.
const Face kFaces[] = {{FontWeight::Regular, 13}, {FontWeight::Regular, 28}, {FontWeight::Medium, 19},
                       {FontWeight::Medium, 56},  {FontWeight::Bold, 24},    {FontWeight::Bold, 41},
                       {FontWeight::Bold, 87}};

// SDL_ttf's own picture of a line, as coverage.
GlyphCache::Picture Reference(TTF_Font* font, const std::string& text) {
    GlyphCache::Picture p;
    // With opaque white as the colour, the alpha channel alone carries the glyph coverage.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return p;
    // ARGB8888 keeps alpha in the top eight bits of each 32-bit value, so the shift by 24 below
    // works on either byte order.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    p.width = argb->w, p.height = argb->h;
    // Rows are stepped by pitch, in bytes, because a surface may pad them. The output has no
    // padding: in a picture 10 wide, pixel (3, 2) lands at index 23.
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            p.alpha.push_back(
                static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(
                                         static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x] >>
                                     24));
    SDL_FreeSurface(argb);
    return p;
}

// The composed glyphs give SDL_ttf's picture and width for every string, face and size the game uses.
TEST(GlyphCacheTest, ComposedLinesAreSdlTtfsPictures) {
    for (const Face& face : kFaces) {
        std::shared_ptr<GlyphCache> glyphs = FontLibrary::Glyphs(face.weight, face.size);
        ASSERT_TRUE(glyphs && glyphs->font());
        ASSERT_TRUE(glyphs->shapes()) << face.size;
        for (const std::string text : kHudTexts) {
            SCOPED_TRACE(text + " at " + std::to_string(face.size) + " px, weight " +
                         std::to_string(static_cast<int>(face.weight)));
            // Starts at -1, which no real width equals, so a Measure that succeeds without setting
            // it is caught.
            int width = -1, w = 0, h = 0;
            ASSERT_TRUE(glyphs->Measure(text, width));
            TTF_SizeUTF8(glyphs->font().get(), text.c_str(), &w, &h);
            EXPECT_EQ(width, w);
            GlyphCache::Picture composed;
            ASSERT_TRUE(glyphs->Compose(text, composed));
            GlyphCache::Picture reference = Reference(glyphs->font().get(), text);
            // Both sizes must match before the loop, which indexes the composed alpha by the
            // reference's length.
            ASSERT_EQ(composed.width, reference.width);
            ASSERT_EQ(composed.height, reference.height);
            // Totals are gathered first so a bad line gives one failure with its worst pixel, not
            // one per pixel.
            int differing = 0, worst = 0;
            for (size_t i = 0; i < reference.alpha.size(); ++i) {
                const int d = std::abs(int{composed.alpha[i]} - int{reference.alpha[i]});
                differing += d != 0;
                worst = std::max(worst, d);
            }
            EXPECT_EQ(differing, 0) << "worst difference " << worst;
        }
    }
}

// Text HarfBuzz shapes other than one glyph per letter at its plain place is left to SDL_ttf: ligatures,
// combining marks, right-to-left and joining scripts, control characters and broken UTF-8.
TEST(GlyphCacheTest, TextShapedOtherwiseIsLeftToSdlTtf) {
    std::shared_ptr<GlyphCache> glyphs = FontLibrary::Glyphs(FontWeight::Regular, 32);
    ASSERT_TRUE(glyphs && glyphs->shapes());
    // \xC3 opens a two-byte sequence that the string's end cuts short, and \xFF occurs nowhere in
    // valid UTF-8. The last four words contain fi, fl, ff and ffi, so their refusal relies on the
    // font having those ligatures.
    for (const std::string text :
         {"e\xCC\x81", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "tab\there",
          "bad \xC3", "bad \xFF byte", "fish", "flip", "off", "coffin"}) {
        int width = 0;
        GlyphCache::Picture p;
        EXPECT_FALSE(glyphs->Measure(text, width)) << text;
        EXPECT_FALSE(glyphs->Compose(text, p)) << text;
    }
}

// Each glyph is rendered once: drawing the same letters again adds none, new letters add theirs.
TEST(GlyphCacheTest, GlyphsAreRenderedOnce) {
    // The exact count below needs a cache that starts empty, so this weight and size is used by no
    // other test here.
    std::shared_ptr<GlyphCache> glyphs = FontLibrary::Glyphs(FontWeight::Medium, 33);
    ASSERT_TRUE(glyphs && glyphs->shapes());
    GlyphCache::Picture p;
    ASSERT_TRUE(glyphs->Compose("x1234", p));
    const size_t after = glyphs->glyphCount();
    EXPECT_EQ(after, 5u);
    ASSERT_TRUE(glyphs->Compose("x4321", p));
    EXPECT_EQ(glyphs->glyphCount(), after);
    glyphs->Warm("0123456789");
    // Of the ten digits 1 to 4 are already there; 0 and 5 to 9 are new, taking the count from 5 to
    // 11.
    EXPECT_EQ(glyphs->glyphCount(), after + 6);
}

}  // namespace
