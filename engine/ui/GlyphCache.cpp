#include "engine/ui/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>

namespace engine {

namespace {

// 26.6 fixed point to whole pixels, rounding down, as SDL_ttf does.
int Floor26(int32_t v) {
    return static_cast<int>((v & -64) / 64);
}

FT_Library Library() {
    // Process-wide and never closed: faces of fonts still held may outlive any owner.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

// The code point at `i` and its length; false for bytes that are not UTF-8 (SDL_ttf and HarfBuzz each
// put a replacement character there, which is their business).
bool Decode(std::string_view s, size_t i, uint32_t& cp, size_t& length) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) {
        cp = c, length = 1;
        return true;
    }
    size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (n == 0 || c >= 0xF8 || i + n >= s.size()) return false;
    cp = c & (0x3F >> n);
    for (size_t k = 1; k <= n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    static constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    length = n + 1;
    return true;
}

}  // namespace

struct GlyphCache::Shaper {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    hb_feature_t kerning{};
    ~Shaper() {
        if (buffer) hb_buffer_destroy(buffer);
        if (font)
            hb_font_destroy(font);  // lets go of the face too
        else if (face)
            FT_Done_Face(face);
    }
};

GlyphCache::GlyphCache(FontPtr font, std::shared_ptr<const std::string> file, int pixelSize)
    : _font(std::move(font)), _file(std::move(file)), _ascii(128) {
    TTF_Font* f = _font.get();
    if (!f) return;
    _ascent = TTF_FontAscent(f);
    _height = TTF_FontHeight(f);
    // Styles SDL_ttf draws itself, and sub-pixel placing, are its own path's.
    FT_Int32 target = 0;
    switch (TTF_GetFontHinting(f)) {
        case TTF_HINTING_NORMAL:
            target = FT_LOAD_TARGET_NORMAL;
            break;
        case TTF_HINTING_LIGHT:
            target = FT_LOAD_TARGET_LIGHT;
            break;
        case TTF_HINTING_MONO:
            target = FT_LOAD_TARGET_MONO;
            break;
        case TTF_HINTING_NONE:
            target = FT_LOAD_NO_HINTING;
            break;
        default:
            return;
    }
    if (!_file || _file->empty() || TTF_GetFontOutline(f) != 0 || !Library()) return;
    auto shaper = std::make_unique<Shaper>();
    if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(_file->data()),
                           static_cast<FT_Long>(_file->size()), 0, &shaper->face) != 0)
        return;
    // SDL_ttf reports a bold face as bold but draws it as it is; a bold it adds itself is its own path's.
    int style = TTF_GetFontStyle(f);
    if (shaper->face->style_flags & FT_STYLE_FLAG_BOLD) style &= ~TTF_STYLE_BOLD;
    if (style != TTF_STYLE_NORMAL) return;
    // The size SDL_ttf sets for a font opened at `pixelSize` points (72 dots an inch).
    if (!FT_IS_SCALABLE(shaper->face) || FT_Set_Char_Size(shaper->face, 0, pixelSize * 64, 0, 0) != 0) return;
    shaper->font = hb_ft_font_create_referenced(shaper->face);
    FT_Done_Face(shaper->face);  // the HarfBuzz font holds it now
    if (!shaper->font) return;
    hb_ft_font_set_load_flags(shaper->font, FT_LOAD_DEFAULT | target);
    // Should this fail it is HarfBuzz's empty buffer, which takes no text: every line goes to SDL_ttf.
    shaper->buffer = hb_buffer_create();
    shaper->kerning.tag = HB_TAG('k', 'e', 'r', 'n');
    shaper->kerning.value = TTF_GetFontKerning(f) ? 1 : 0;
    shaper->kerning.start = HB_FEATURE_GLOBAL_START;
    shaper->kerning.end = HB_FEATURE_GLOBAL_END;
    _shaper = std::move(shaper);
}

GlyphCache::~GlyphCache() = default;

bool GlyphCache::shapes() const {
    return _shaper != nullptr;
}

const GlyphCache::Glyph& GlyphCache::Load(uint32_t cp) {
    Glyph* g = nullptr;
    if (cp < _ascii.size()) {
        g = &_ascii[cp];
    } else {
        g = &_others[cp];
    }
    if (g->loaded) return *g;
    g->loaded = true;
    ++_loaded;
    TTF_Font* f = _font.get();
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return *g;
    g->left = minx, g->width = maxx - minx, g->top = maxy, g->rows = maxy - miny;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) {
        // Nothing to draw (SDL_ttf refuses a picture of no width): the glyph only moves the pen.
        g->valid = true;
        return *g;
    }
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
        if (!s) return *g;
    }
    // Where SDL_ttf put the pen and the line's top in that one-glyph picture.
    const int startX = std::max(0, -g->left);
    const int startY = std::max(0, -(_ascent - g->top));
    int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
    auto alphaAt = [s](int x, int y) {
        return static_cast<uint8_t>(
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >>
            24);
    };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            }
    if (x1 > x0 && y1 > y0) {
        g->imageX = x0 - startX, g->imageY = y0 - startY;
        g->imageW = x1 - x0, g->imageH = y1 - y0;
        g->offset = _atlas.size();
        _atlas.resize(_atlas.size() + static_cast<size_t>(g->imageW) * static_cast<size_t>(g->imageH));
        uint8_t* out = _atlas.data() + g->offset;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                *out++ = alphaAt(x, y);
    }
    SDL_FreeSurface(s);
    g->valid = true;
    return *g;
}

const GlyphCache::Glyph* GlyphCache::Find(uint32_t cp) {
    if (cp < _ascii.size()) {
        const Glyph& g = _ascii[cp];
        return g.loaded ? &g : &Load(cp);
    }
    if (auto it = _others.find(cp); it != _others.end()) return &it->second;
    return &Load(cp);
}

void GlyphCache::Warm(std::string_view characters) {
    if (!_shaper) return;
    for (size_t i = 0; i < characters.size();) {
        uint32_t cp = 0;
        size_t length = 1;
        if (Decode(characters, i, cp, length)) Find(cp);
        i += length;
    }
}

bool GlyphCache::Lay(std::string_view text) {
    if (!_shaper) return false;
    // A layout measures a piece, then places it, then draws it: the same text, shaped once.
    if (_laidValid && text == _laidText) return _laidOk;
    _laidText.assign(text);
    _laidValid = true;
    _laidOk = LayAnew(text);
    return _laidOk;
}

bool GlyphCache::LayAnew(std::string_view text) {
    _placed.clear();
    _minX = _maxX = _minY = 0;
    _maxY = _height;
    if (text.empty()) return true;
    hb_buffer_t* buffer = _shaper->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_shape(_shaper->font, buffer, &_shaper->kerning, 1);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    if (!info || !pos) return false;
    size_t byte = 0;
    int32_t x = 0;
    for (unsigned int i = 0; i < count; ++i) {
        // One glyph for each character, in order, each the font's own glyph for it at its plain place;
        // anything else (a ligature, a mark, a joined or reordered script) is SDL_ttf's to draw.
        uint32_t cp = 0;
        size_t length = 0;
        if (byte >= text.size() || info[i].cluster != byte || !Decode(text, byte, cp, length) || cp < 0x20)
            return false;
        hb_codepoint_t nominal = 0;
        if (!hb_font_get_nominal_glyph(_shaper->font, cp, &nominal) || nominal != info[i].codepoint)
            return false;
        if (pos[i].x_offset != 0 || pos[i].y_offset != 0 || pos[i].y_advance != 0) return false;
        const Glyph* g = Find(cp);
        if (!g->valid) return false;
        _placed.push_back({g, x});
        const int px = Floor26(x) + g->left, py = _ascent - g->top;
        _minX = std::min(_minX, px), _maxX = std::max(_maxX, px + g->width);
        _minY = std::min(_minY, py), _maxY = std::max(_maxY, py + g->rows);
        x += pos[i].x_advance;
        byte += length;
    }
    if (byte != text.size()) return false;
    _maxX = std::max(_maxX, Floor26(x));
    return true;
}

bool GlyphCache::Measure(std::string_view text, int& width) {
    if (!Lay(text)) return false;
    width = _maxX - _minX;
    return true;
}

bool GlyphCache::Compose(std::string_view text, Picture& out) {
    if (!Lay(text)) return false;
    out.width = _maxX - _minX;
    out.height = _maxY - _minY;
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return true;
    }
    out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    const int startX = -_minX, startY = -_minY;
    for (const Placed& p : _placed) {
        const Glyph& g = *p.glyph;
        const int gx = startX + Floor26(p.x) + g.imageX, gy = startY + g.imageY;
        const uint8_t* src = _atlas.data() + g.offset;
        for (int y = 0; y < g.imageH; ++y) {
            const int dy = gy + y;
            if (dy < 0 || dy >= out.height) continue;
            uint8_t* row = out.alpha.data() + static_cast<size_t>(dy) * static_cast<size_t>(out.width);
            for (int xx = 0; xx < g.imageW; ++xx) {
                const int dx = gx + xx;
                // Overlapping glyphs join as SDL_ttf joins them, by or-ing their coverage.
                if (dx >= 0 && dx < out.width) row[dx] |= src[y * g.imageW + xx];
            }
        }
    }
    return true;
}

}  // namespace engine
