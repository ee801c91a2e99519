#include "engine/ui/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int PixelSize(float size, float ppu) {
    float px = size * ppu;
    if (!std::isfinite(px)) return 1;
    return std::clamp(static_cast<int>(std::lround(px)), 1, FontLibrary::kMaxPixelSize);
}

using Face = std::shared_ptr<GlyphCache>;

// SDL_ttf wants its text ended by a zero; this keeps its room from one call to the next.
const char* Terminated(std::string_view s) {
    static thread_local std::string spare;
    spare.assign(s);
    return spare.c_str();
}

float Measure(GlyphCache* glyphs, std::string_view s) {
    if (!glyphs || !glyphs->font() || s.empty()) return 0;
    int w = 0, h = 0;
    if (!glyphs->Measure(s, w)) TTF_SizeUTF8(glyphs->font().get(), Terminated(s), &w, &h);
    return static_cast<float>(w);
}

size_t NextCodepoint(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

struct Builder {
    const TextLayout::Settings& settings;
    std::vector<TextLayout::Line>& lines;
    std::vector<TextLayout::Segment>& segments;

    struct Piece {
        const TextRun* run;
        size_t begin, end;  // bytes of run->text
        size_t source;      // byte offset of `begin` in the joined text
    };
    std::vector<Piece> group;
    std::vector<Face> fonts;  // FlushGroup's, one per piece of the group
    float x = 0;
    float contentWidth = 0;
    float ascent = 0, lineSkip = 0;
    bool wrappedLine = false;
    const TextRun* lastRun = nullptr;
    size_t used = 0;  // segments written so far; the rest are the last layout's, kept for their room

    bool wraps() const { return std::isfinite(settings.wrapWidth); }

    Face FontFor(const TextStyle& st) const {
        return FontLibrary::Glyphs(st.bold ? FontWeight::Bold : settings.weight,
                                   PixelSize(st.size, settings.pixelsPerUnit));
    }

    void Metrics(const GlyphCache* glyphs) {
        TTF_Font* f = glyphs ? glyphs->font().get() : nullptr;
        if (!f) return;
        ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(f)));
        lineSkip = std::max(lineSkip, static_cast<float>(TTF_FontLineSkip(f)));
    }

    void Place(const Piece& p, size_t begin, size_t end, const Face& font, float width) {
        std::string_view text = std::string_view(p.run->text).substr(begin, end - begin);
        size_t source = p.source + (begin - p.begin);
        int line = static_cast<int>(lines.size());
        Metrics(font.get());
        if (used > 0) {
            TextLayout::Segment& last = segments[used - 1];
            if (last.line == line && last.glyphs == font && last.color == p.run->style.color &&
                last.source + last.text.size() == source) {
                last.text.append(text);
                last.width = Measure(font.get(), last.text);
                x = last.x + last.width;
                bool space = std::all_of(text.begin(), text.end(), IsSpace);
                if (!space) contentWidth = x;
                return;
            }
        }
        if (used < segments.size()) {
            // A label laid out again writes into the strings it had, allocating nothing.
            TextLayout::Segment& s = segments[used];
            s.font = font ? font->font() : nullptr;
            s.glyphs = font;
            s.text.assign(text);
            s.color = p.run->style.color;
            s.line = line, s.x = x, s.width = width, s.source = source;
        } else {
            segments.push_back({font ? font->font() : nullptr, font, std::string(text), p.run->style.color,
                                line, x, width, source});
        }
        ++used;
        x += width;
        if (!std::all_of(text.begin(), text.end(), IsSpace)) contentWidth = x;
    }

    void EndLine(bool wrapped) {
        if (lineSkip <= 0 && lastRun) Metrics(FontFor(lastRun->style).get());
        TextLayout::Line l;
        l.height = lineSkip * settings.lineSpacing;
        l.ascent = ascent;
        l.width = contentWidth;
        l.top = lines.empty() ? 0 : lines.back().top + lines.back().height;
        lines.push_back(l);
        x = contentWidth = ascent = lineSkip = 0;
        wrappedLine = wrapped;
    }

    void FlushGroup() {
        if (group.empty()) return;
        fonts.clear();
        float total = 0;
        for (const Piece& p : group) {
            fonts.push_back(FontFor(p.run->style));
            total +=
                Measure(fonts.back().get(), std::string_view(p.run->text).substr(p.begin, p.end - p.begin));
        }
        if (wraps() && x > 0 && x + total > settings.wrapWidth) EndLine(true);
        for (size_t i = 0; i < group.size(); ++i) {
            const Piece& p = group[i];
            const Face& font = fonts[i];
            std::string_view text(p.run->text);
            size_t begin = p.begin;
            while (begin < p.end) {
                std::string_view rest = text.substr(begin, p.end - begin);
                float w = Measure(font.get(), rest);
                if (!wraps() || x + w <= settings.wrapWidth) {
                    Place(p, begin, p.end, font, w);
                    break;
                }
                // Longer than a line: break between letters, at least one letter per line.
                int extent = 0, fit = 0;
                if (font && font->font())
                    TTF_MeasureUTF8(font->font().get(), Terminated(rest),
                                    std::max(0, static_cast<int>(settings.wrapWidth - x)), &extent, &fit);
                size_t cut = begin;
                for (int k = 0; k < fit && cut < p.end; ++k)
                    cut = NextCodepoint(text, cut);
                if (cut == begin) {
                    if (x > 0) {
                        EndLine(true);
                        continue;
                    }
                    cut = NextCodepoint(text, begin);
                }
                Place(p, begin, cut, font, Measure(font.get(), text.substr(begin, cut - begin)));
                begin = cut;
                if (begin < p.end) EndLine(true);
            }
        }
        group.clear();
    }

    void Run(const std::vector<TextRun>& runs) {
        size_t source = 0;
        for (const TextRun& run : runs) {
            lastRun = &run;
            std::string_view t(run.text);
            size_t i = 0;
            while (i < t.size()) {
                if (t[i] == '\n') {
                    FlushGroup();
                    EndLine(false);
                    ++i;
                    continue;
                }
                size_t j = i;
                if (IsSpace(t[i])) {
                    while (j < t.size() && IsSpace(t[j]))
                        ++j;
                    FlushGroup();
                    if (!(wrappedLine && x == 0)) {
                        Face font = FontFor(run.style);
                        Place({&run, i, j, source + i}, i, j, font, Measure(font.get(), t.substr(i, j - i)));
                    }
                } else {
                    while (j < t.size() && !IsSpace(t[j]) && t[j] != '\n')
                        ++j;
                    group.push_back({&run, i, j, source + i});
                }
                i = j;
            }
            source += t.size();
        }
        FlushGroup();
        if (!runs.empty()) EndLine(false);
    }
};

}  // namespace

void TextLayout::WarmGlyphs(const TextStyle& style, const Settings& settings, std::string_view characters) {
    if (Face glyphs = FontLibrary::Glyphs(style.bold ? FontWeight::Bold : settings.weight,
                                          PixelSize(style.size, settings.pixelsPerUnit)))
        glyphs->Warm(characters);
}

void TextLayout::Build(const std::vector<TextRun>& runs, const Settings& settings, const TextStyle& base) {
    _lines.clear();
    _truncated = false;
    _sourceLength = 0;
    for (const TextRun& r : runs)
        _sourceLength += r.text.size();
    {
        FontPtr f = FontLibrary::Get(base.bold ? FontWeight::Bold : settings.weight,
                                     PixelSize(base.size, settings.pixelsPerUnit));
        _emptyLineHeight = f ? static_cast<float>(TTF_FontLineSkip(f.get())) * settings.lineSpacing : 0;
    }
    // The builder's working lists keep their room from one label to the next, so that a label whose
    // text changes (a score, a counter) is laid out again without allocating.
    static thread_local std::vector<Builder::Piece> spareGroup;
    static thread_local std::vector<Face> spareFonts;
    Builder b{settings, _lines, _segments, {}, {}};
    b.group.swap(spareGroup);
    b.fonts.swap(spareFonts);
    b.group.clear();
    b.fonts.clear();
    b.Run(runs);
    _segments.erase(_segments.begin() + static_cast<std::ptrdiff_t>(b.used), _segments.end());
    b.group.clear();
    b.fonts.clear();
    spareGroup.swap(b.group);
    spareFonts.swap(b.fonts);

    if (std::isfinite(settings.maxHeight)) {
        size_t keep = 0;
        while (keep < _lines.size() && _lines[keep].top + _lines[keep].height <= settings.maxHeight + 0.5f)
            ++keep;
        if (keep < _lines.size()) {
            _truncated = true;
            _lines.resize(keep);
            std::erase_if(_segments, [keep](const Segment& s) { return s.line >= static_cast<int>(keep); });
        }
    }
    float width = 0;
    for (const Line& l : _lines)
        width = std::max(width, l.width);
    float height = _lines.empty() ? 0 : _lines.back().top + _lines.back().height;
    _size = {width, height};
    for (Line& l : _lines)
        l.x = (width - l.width) * settings.alignX;
}

int TextLayout::pictureWidth() const {
    // Larger pictures than this cannot be textures everywhere; a label that big is cut off.
    int w = std::min(kMaxPictureSide, static_cast<int>(std::ceil(_size.x)));
    int h = std::min(kMaxPictureSide, static_cast<int>(std::ceil(_size.y)));
    return w > 0 && h > 0 ? w : 0;
}

int TextLayout::pictureHeight() const {
    return pictureWidth() > 0 ? std::min(kMaxPictureSide, static_cast<int>(std::ceil(_size.y))) : 0;
}

namespace {

// Straight-alpha "over" of one line's glyphs (`argb(x, y)`, w x h) at (ox, oy): glyph edges keep their
// colour on the transparent block.
template <typename Argb>
void Blend(uint32_t* pixels, int pitch, int w, int h, int ox, int oy, int gw, int gh, uint32_t alpha,
           const Argb& argb) {
    for (int y = 0; y < gh; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= h) continue;
        uint32_t* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + dy * pitch);
        for (int x = 0; x < gw; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= w) continue;
            uint32_t sp = argb(x, y);
            uint32_t sa = ((sp >> 24) * alpha + 127) / 255;
            if (sa == 0) continue;
            uint32_t dp = dst[dx];
            uint32_t da = dp >> 24;
            uint32_t keep = da * (255 - sa) / 255;
            uint32_t oa = sa + keep;
            auto mix = [&](int shift) {
                uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                return ((sc * sa + dc * keep + oa / 2) / oa) & 0xFF;
            };
            dst[dx] = (oa << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
        }
    }
}

}  // namespace

void TextLayout::RenderInto(uint32_t* pixels, int pitch) const {
    const int w = pictureWidth(), h = pictureHeight();
    if (w <= 0 || !pixels) return;
    for (int y = 0; y < h; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch), w, 0u);
    // Kept from one label to the next, so a redrawn counter allocates nothing.
    static thread_local GlyphCache::Picture picture;
    for (const Segment& s : _segments) {
        if (!s.font || std::all_of(s.text.begin(), s.text.end(), IsSpace)) continue;
        auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        SDL_Color fg{byte(s.color.r), byte(s.color.g), byte(s.color.b), 255};
        const Line& line = _lines[static_cast<size_t>(s.line)];
        int ox = static_cast<int>(std::lround(line.x + s.x));
        int oy = static_cast<int>(std::lround(line.top + line.ascent - TTF_FontAscent(s.font.get())));
        uint32_t alpha = byte(s.color.a);
        if (s.glyphs && s.glyphs->Compose(s.text, picture)) {
            const uint32_t rgb = (uint32_t{fg.r} << 16) | (uint32_t{fg.g} << 8) | fg.b;
            const uint8_t* a = picture.alpha.data();
            const int pw = picture.width;
            Blend(pixels, pitch, w, h, ox, oy, pw, picture.height, alpha,
                  [&](int x, int y) { return (uint32_t{a[y * pw + x]} << 24) | rgb; });
            continue;
        }
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(s.font.get(), s.text.c_str(), fg);
        if (!glyphs) continue;
        if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(glyphs);
            glyphs = converted;
            if (!glyphs) continue;
        }
        Blend(pixels, pitch, w, h, ox, oy, glyphs->w, glyphs->h, alpha, [glyphs](int x, int y) {
            return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                     y * glyphs->pitch)[x];
        });
        SDL_FreeSurface(glyphs);
    }
}

SDL_Surface* TextLayout::Render() const {
    const int w = pictureWidth(), h = pictureHeight();
    if (w <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    RenderInto(static_cast<uint32_t*>(out->pixels), out->pitch);
    return out;
}

Vector2 TextLayout::CaretPosition(size_t offset) const {
    const Segment* best = nullptr;
    for (const Segment& s : _segments) {
        if (s.source <= offset && offset <= s.source + s.text.size()) {
            best = &s;
            if (offset < s.source + s.text.size()) break;
        } else if (s.source > offset) {
            break;
        }
    }
    if (!best) {
        if (_lines.empty()) return {0, 0};
        const Line& l = offset == 0 ? _lines.front() : _lines.back();
        return {offset == 0 ? l.x : l.x + l.width, l.top};
    }
    const Line& l = _lines[static_cast<size_t>(best->line)];
    float x = Measure(best->glyphs.get(), std::string_view(best->text).substr(0, offset - best->source));
    return {l.x + best->x + x, l.top};
}

float TextLayout::CaretHeight(size_t offset) const {
    for (const Segment& s : _segments)
        if (s.source <= offset && offset <= s.source + s.text.size())
            return _lines[static_cast<size_t>(s.line)].height;
    return _lines.empty() ? _emptyLineHeight : _lines.back().height;
}

size_t TextLayout::OffsetAt(Vector2 point) const {
    if (_lines.empty()) return 0;
    size_t line = 0;
    while (line + 1 < _lines.size() && point.y >= _lines[line].top + _lines[line].height)
        ++line;
    size_t bestOffset = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    bool any = false;
    for (const Segment& s : _segments) {
        if (s.line != static_cast<int>(line)) continue;
        any = true;
        const Line& l = _lines[line];
        std::string_view t(s.text);
        for (size_t i = 0;; i = NextCodepoint(t, i)) {
            size_t cut = std::min(i, t.size());
            float x = l.x + s.x + Measure(s.glyphs.get(), t.substr(0, cut));
            float d = std::fabs(x - point.x);
            if (d < bestDistance) bestDistance = d, bestOffset = s.source + cut;
            if (cut >= t.size()) break;
        }
    }
    if (!any) return line == 0 ? 0 : _sourceLength;
    return bestOffset;
}

}  // namespace engine
