/*
 * Gives litehtml what it needs to lay out and draw a page: fonts and text sizes, pictures, boxes,
 * clipping and facts about the viewport. litehtml works in whole CSS pixels, and _scale converts
 * them to surface pixels at the moment of drawing, mostly through ToDevice. Drawing works only
 * inside Paint, which sets _target and clears it again; outside it the drawing helpers do nothing.
 * While painting, the surface holds premultiplied colour in ARGB8888 order, and Unpremultiply must
 * run once afterwards to give straight colour. Addresses of pictures and links go through Resolve
 * before they are used.
 */
#include "engine/web/WebViewContainer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include <litehtml/url.h>

#include "engine/core/Log.h"
#include "engine/web/WebViewFonts.h"
#include "engine/web/WebViewImages.h"

namespace engine {

namespace {

// What a browser gives every page before its own styles (after CSS 2.1's sample style sheet).
constexpr const char* kMasterStyleSheet = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article, aside, main,
figure, figcaption, details, summary { display: block; }
head, script, style, title, link, meta, template, noscript, base, param, iframe, object, embed { display: none; }
li { display: list-item; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; padding: 1px; }
caption { display: table-caption; text-align: center; }
th { font-weight: bold; text-align: center; }
img { display: inline-block; }
br { display: block; }
body { margin: 8px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1.12em 0; }
h4 { font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
b, strong { font-weight: bold; }
blockquote { margin-left: 40px; margin-right: 40px; }
i, cite, em, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
s, strike, del { text-decoration: line-through; }
u, ins { text-decoration: underline; }
hr { border-style: solid; border-width: 1px; border-color: #808080; margin: .5em 0; }
ol, ul, dir, menu, dd { margin-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
center { text-align: center; }
a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; }
)css";

// Multiplies two bytes as fractions of 255, rounding to the nearest: Mul(200, 128) is 25727 / 255,
// which gives 100, and Mul(255, 255) stays 255.
Uint8 Mul(Uint8 a, Uint8 b) {
    return static_cast<Uint8>((a * b + 127) / 255);
}

// Returns false when the two do not overlap, or when either one is empty.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

}  // namespace

// What a litehtml font handle points to. The face is sized in surface pixels while the metrics are
// in CSS pixels, so drawing code scales the metrics but uses the face's own values as they are.
// Records with different styles can share one face, so a style set on it must be undone after use.
struct WebViewContainer::Font {
    TTF_Font* face = nullptr;  // at the device size; shared, owned by WebViewFonts
    int cssSize = 16;
    bool italic = false;
    unsigned int decoration = 0;
    litehtml::font_metrics metrics;
};

WebViewContainer::WebViewContainer(WebViewFonts& fonts, WebViewImages& images)
    : _fonts(fonts), _images(images) {}

WebViewContainer::~WebViewContainer() = default;

const char* WebViewContainer::MasterStyleSheet() {
    return kMasterStyleSheet;
}

// Sizes are in CSS pixels and at least 1; they bound what Paint draws and are what the page's
// media queries see. WebView sets them before each render.
void WebViewContainer::SetViewport(int cssWidth, int cssHeight) {
    _viewportWidth = std::max(1, cssWidth);
    _viewportHeight = std::max(1, cssHeight);
}

// An address that has a scheme, or has nothing to be resolved against, is returned unchanged, so
// the result may still be relative; load_image checks for that. A base passed in, such as a style
// sheet's own, wins over the page's. With a base ending in /news/, the address img/a.png becomes
// /news/img/a.png on the same host.
std::string WebViewContainer::Resolve(const std::string& src, const std::string& base) const {
    const std::string& b = base.empty() ? _baseUrl : base;
    litehtml::url reference(src);
    if (reference.has_scheme() || b.empty()) return src;
    return litehtml::resolve(litehtml::url(b), reference).string();
}

SDL_Rect WebViewContainer::ToDevice(const litehtml::position& p) const {
    // Both edges are rounded, so boxes that touch in CSS pixels touch on the surface too.
    int x0 = static_cast<int>(std::lround(p.x * _scale)), y0 = static_cast<int>(std::lround(p.y * _scale));
    // At scale 1.5 a box from 0 to 1 covers surface pixels 0 to 2, and its neighbour from 1 to 2
    // covers 2 to 3. Rounding the width instead would make both 2 wide, and they would overlap.
    int x1 = static_cast<int>(std::lround((p.x + p.width) * _scale));
    int y1 = static_cast<int>(std::lround((p.y + p.height) * _scale));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Works the clip out anew from the whole stack, so it must be called after each push or pop. The
// result is what all the rectangles have in common, within the surface.
void WebViewContainer::ApplyClip() {
    if (!_target) return;
    SDL_Rect clip{0, 0, _target->w, _target->h};
    for (const SDL_Rect& c : _clips)
        if (!Intersect(clip, c, clip)) clip = {0, 0, 0, 0};
    SDL_SetClipRect(_target, &clip);
}

// The target must be 32-bit ARGB8888, because Fill and Unpremultiply take pixels apart by fixed
// shifts. The pointer is held only for the length of this call.
void WebViewContainer::Paint(litehtml::document& document, SDL_Surface* target, SDL_Color background) {
    _target = target;
    // Starts from an empty stack, so a clip left over from an earlier page cannot cut this one.
    _clips.clear();
    ApplyClip();
    // The surface holds premultiplied colour while painting: SDL's blending then composes correctly.
    SDL_FillRect(target, nullptr,
                 SDL_MapRGBA(target->format, Mul(background.r, background.a), Mul(background.g, background.a),
                             Mul(background.b, background.a), background.a));
    // The clip is given in CSS pixels; litehtml uses it to skip elements outside the viewport.
    litehtml::position clip(0, 0, _viewportWidth, _viewportHeight);
    document.draw(0, 0, 0, &clip);
    SDL_SetClipRect(target, nullptr);
    _target = nullptr;
}

// Divides colour by alpha, in place. It must run exactly once per paint, since a second pass would
// brighten translucent pixels again. A channel of 100 at alpha 128 becomes 25564 / 128, which is
// 199: the 200 it came from, less a rounding loss.
void WebViewContainer::Unpremultiply(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 v = row[x];
            Uint32 a = v >> 24;
            // Alpha 0 would divide by zero, and at 255 both forms are the same.
            if (a == 0 || a == 255) continue;
            // Adding a / 2 rounds to the nearest; the cap keeps a channel that rounding left above
            // its alpha from spilling into the byte next to it.
            auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((v >> 16) & 0xFF) << 16) | (un((v >> 8) & 0xFF) << 8) | un(v & 0xFF);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Paints one rectangle in surface pixels with a straight, not premultiplied, colour. Empty
// rectangles and fully transparent colours are dropped here, so callers need not check for them.
void WebViewContainer::Fill(SDL_Rect rect, litehtml::web_color c) {
    if (!_target || c.alpha == 0 || rect.w <= 0 || rect.h <= 0) return;
    SDL_Rect clipped;
    SDL_Rect clip;
    SDL_GetClipRect(_target, &clip);
    // The blend below writes pixels directly, where SDL applies no clip. SDL keeps the clip
    // rectangle inside the surface, so this test also keeps the writes in bounds.
    if (!Intersect(rect, clip, clipped)) return;
    if (c.alpha == 255) {
        SDL_FillRect(_target, &clipped, SDL_MapRGBA(_target->format, c.red, c.green, c.blue, 255));
        return;
    }
    // Premultiplied "over", which SDL_FillRect cannot blend.
    Uint32 a = c.alpha, ia = 255 - a;
    // The colour is premultiplied to match the surface; without this a translucent fill would come
    // out too bright.
    Uint32 sr = Mul(c.red, c.alpha), sg = Mul(c.green, c.alpha), sb = Mul(c.blue, c.alpha);
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(_target->pixels) + y * _target->pitch);
        for (int x = clipped.x; x < clipped.x + clipped.w; ++x) {
            Uint32 d = row[x];
            // New value = source + destination * (255 - alpha) / 255, for alpha as well as colour.
            // Black at alpha 128 over opaque white gives 0 + 127 = 127 in each colour and 128 +
            // 127 = 255 in alpha, so an opaque surface stays opaque.
            auto over = [ia](Uint32 s, Uint32 dc) { return s + (dc * ia + 127) / 255; };
            row[x] = (over(a, d >> 24) << 24) | (over(sr, (d >> 16) & 0xFF) << 16) |
                     (over(sg, (d >> 8) & 0xFF) << 8) | over(sb, d & 0xFF);
        }
    }
}

// Draws the largest circle that fits, centred in the rectangle. Each pixel goes through Fill by
// itself, so the clip and translucency are respected, at a cost that suits small list markers
// rather than large shapes.
void WebViewContainer::FillDisc(SDL_Rect r, litehtml::web_color c, bool ring) {
    if (r.w <= 0 || r.h <= 0) return;
    float cx = r.x + r.w / 2.0f, cy = r.y + r.h / 2.0f, radius = std::min(r.w, r.h) / 2.0f;
    // A ring is one CSS pixel thick but never less than one surface pixel; for a full disc, -1
    // lets every distance pass the inner test.
    float inner = ring ? std::max(0.0f, radius - std::max(1.0f, _scale)) : -1;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            // Measured from the pixel's centre. In a 6 by 6 box the radius is 3: the corner pixel
            // lies 3.54 away and is left out, while the third pixel of the top row lies 2.55 away
            // and is part of both disc and ring.
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
            if (d <= radius && d >= inner) Fill({x, y, 1, 1}, c);
        }
}

// A picture that has not arrived is null and draws nothing. SDL writes the clipped rectangle back
// into dest, which is a copy, so the caller's rectangle is untouched.
void WebViewContainer::DrawImage(SDL_Surface* image, SDL_Rect dest) {
    if (!_target || !image || dest.w <= 0 || dest.h <= 0) return;
    SDL_BlitScaled(image, nullptr, _target, &dest);
}

// ---- fonts and text ----------------------------------------------------------------------------------

litehtml::uint_ptr WebViewContainer::create_font(const litehtml::tchar_t* /*faceName*/, int size, int weight,
                                                 litehtml::font_style italic, unsigned int decoration,
                                                 litehtml::font_metrics* fm) {
    // The family name is ignored: only weight and size choose the face, and italic is applied as a
    // style when text is measured or drawn.
    auto font = std::make_unique<Font>();
    font->cssSize = std::max(1, size);
    font->italic = italic == litehtml::fontStyleItalic;
    font->decoration = decoration;
    // The face is made at the size it has on the surface, so 16 CSS pixels at scale 2 ask for a
    // size of 32. This is why a changed scale needs new fonts.
    font->face = _fonts.Get(WebViewFonts::ForCssWeight(weight),
                            std::max(1, static_cast<int>(std::lround(font->cssSize * _scale))));
    litehtml::font_metrics& m = font->metrics;
    if (font->face) {
        // Rounded up, so that lines do not get less room than the glyphs need. SDL_ttf gives the
        // descent as a negative number, hence the change of sign.
        m.ascent = static_cast<int>(std::ceil(TTF_FontAscent(font->face) / _scale));
        m.descent = static_cast<int>(std::ceil(-TTF_FontDescent(font->face) / _scale));
        m.height = static_cast<int>(std::ceil(TTF_FontLineSkip(font->face) / _scale));
        int minx, maxx, miny, maxy, advance;
        m.x_height = TTF_GlyphMetrics(font->face, 'x', &minx, &maxx, &miny, &maxy, &advance) == 0
                         ? static_cast<int>(std::lround(maxy / _scale))
                         : font->cssSize / 2;
    } else {
        // Without a face the page can still be laid out: at size 16 this gives ascent 12, descent
        // 3, height 19 and x-height 8. Text then has no width and is not drawn.
        m.ascent = font->cssSize * 4 / 5;
        m.descent = font->cssSize / 5;
        m.height = font->cssSize * 6 / 5;
        m.x_height = font->cssSize / 2;
    }
    // The line must hold both parts; rounding each one up can make their sum larger than the
    // rounded line height.
    m.height = std::max(m.height, m.ascent + m.descent);
    // litehtml may otherwise skip drawing spaces, which would leave gaps in an underline between
    // words.
    m.draw_spaces = font->italic || decoration != 0;
    if (fm) *fm = m;
    _fontList.push_back(std::move(font));
    // The list holds pointers, so the handle stays valid when the list grows; it ends with
    // delete_font.
    return reinterpret_cast<litehtml::uint_ptr>(_fontList.back().get());
}

// Frees only this record. The face stays with WebViewFonts, as other records may be using it.
void WebViewContainer::delete_font(litehtml::uint_ptr hFont) {
    auto* f = reinterpret_cast<Font*>(hFont);
    std::erase_if(_fontList, [f](const std::unique_ptr<Font>& p) { return p.get() == f; });
}

// Measures at the surface size and divides by the scale, so widths match what draw_text will
// paint, to within a CSS pixel. The style must be the one used for drawing, or lines would break
// in the wrong places.
int WebViewContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    auto* f = reinterpret_cast<Font*>(hFont);
    if (!f || !f->face || !text || !*text) return 0;
    TTF_SetFontStyle(f->face, f->italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
    int w = 0, h = 0;
    TTF_SizeUTF8(f->face, text, &w, &h);
    // The face is shared, so the italic style must not stay on it for the next user.
    TTF_SetFontStyle(f->face, TTF_STYLE_NORMAL);
    return static_cast<int>(std::lround(w / _scale));
}

void WebViewContainer::draw_text(litehtml::uint_ptr /*hdc*/, const litehtml::tchar_t* text,
                                 litehtml::uint_ptr hFont, litehtml::web_color color,
                                 const litehtml::position& pos) {
    auto* f = reinterpret_cast<Font*>(hFont);
    if (!_target || !f || !f->face || !text || !*text || color.alpha == 0) return;
    TTF_SetFontStyle(f->face, f->italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(f->face, text, SDL_Color{color.red, color.green, color.blue, color.alpha});
    TTF_SetFontStyle(f->face, TTF_STYLE_NORMAL);
    if (!glyphs) return;
    int x = static_cast<int>(std::lround(pos.x * _scale));
    // The baseline is found from the bottom of the box, using the same metrics litehtml laid the
    // line out with. For a box ending at 29 with descent 4, at scale 2, it lies at (29 - 4) * 2 =
    // 50.
    int baseline = static_cast<int>(std::lround((pos.bottom() - f->metrics.descent) * _scale));
    // SDL_ttf puts the baseline one ascent below the top of its surface, so the glyphs start that
    // much higher.
    SDL_Rect dest{x, baseline - TTF_FontAscent(f->face), glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, _target, &dest);
    int thickness = std::max(1, static_cast<int>(std::lround(f->cssSize * _scale / 16.0f)));
    // Read before the surface is freed, because the decoration lines below need it.
    int width = glyphs->w;
    SDL_FreeSurface(glyphs);
    if (f->decoration & litehtml::font_decoration_underline)
        Fill({x, baseline + thickness, width, thickness}, color);
    if (f->decoration & litehtml::font_decoration_linethrough)
        Fill(
            {x, baseline - static_cast<int>(std::lround(f->metrics.x_height * _scale / 2)), width, thickness},
            color);
    if (f->decoration & litehtml::font_decoration_overline)
        Fill({x, baseline - static_cast<int>(std::lround(f->metrics.ascent * _scale)), width, thickness},
             color);
}

int WebViewContainer::pt_to_px(int pt) const {
    // CSS has 96 pixels and 72 points to the inch, so 12 pt is 16 px.
    return static_cast<int>(std::lround(pt * 96.0 / 72.0));
}

int WebViewContainer::get_default_font_size() const {
    return 16;
}

const litehtml::tchar_t* WebViewContainer::get_default_font_name() const {
    return "sans-serif";
}

void WebViewContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // ASCII letters only; other scripts keep their case.
    bool start = true;
    // Goes byte by byte over UTF-8 text. When capitalizing, a letter is raised only at the start
    // or right after white space: "it's late" becomes "It's Late". A word that begins with a
    // non-ASCII letter is left alone, since its first byte already ends the start state.
    for (char& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (tt == litehtml::text_transform_uppercase) c = static_cast<char>(std::toupper(u));
        if (tt == litehtml::text_transform_lowercase) c = static_cast<char>(std::tolower(u));
        if (tt == litehtml::text_transform_capitalize) {
            if (start && u < 128) c = static_cast<char>(std::toupper(u));
            start = std::isspace(u);
        }
    }
}

// ---- boxes and pictures ------------------------------------------------------------------------------

void WebViewContainer::draw_list_marker(litehtml::uint_ptr /*hdc*/, const litehtml::list_marker& marker) {
    SDL_Rect r = ToDevice(marker.pos);
    // A marker picture takes the place of the shape, even while it is still loading; the marker is
    // then blank until the picture arrives.
    if (!marker.image.empty()) {
        DrawImage(_images.Get(Resolve(marker.image, marker.baseurl ? marker.baseurl : "")), r);
        return;
    }
    switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            return;
        case litehtml::list_style_type_square:
            Fill(r, marker.color);
            return;
        case litehtml::list_style_type_circle:
            FillDisc(r, marker.color, true);
            return;
        default:
            FillDisc(r, marker.color, false);
            return;
    }
}

void WebViewContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                  bool /*redraw_on_ready*/) {
    // Only asks for the picture and returns; WebView::Update polls for arrivals and lays the page
    // out again.
    if (!src || !*src) return;
    std::string url = Resolve(src, baseurl ? baseurl : "");
    if (litehtml::url(url).has_scheme())
        _images.Request(url);
    else
        Log::Warning(std::string("Web view: the picture '") + src +
                     "' has no absolute address (the page has no base)");
}

void WebViewContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                      litehtml::size& sz) {
    // A picture that has not arrived counts as 0 by 0, so the layout that follows its arrival is
    // what gives it its space.
    SDL_Surface* image = src ? _images.Get(Resolve(src, baseurl ? baseurl : "")) : nullptr;
    sz.width = image ? image->w : 0;
    sz.height = image ? image->h : 0;
}

void WebViewContainer::draw_background(litehtml::uint_ptr /*hdc*/, const litehtml::background_paint& bg) {
    SDL_Rect clipBox = ToDevice(bg.clip_box);
    // The background colour and picture stay inside the clip box (its border, padding or content box).
    _clips.push_back(clipBox);
    ApplyClip();
    Fill(clipBox, bg.color);
    SDL_Surface* image = bg.image.empty() ? nullptr : _images.Get(Resolve(bg.image, bg.baseurl));
    // Until the picture arrives only the colour is painted; a later paint adds the picture.
    if (image && bg.image_size.width > 0 && bg.image_size.height > 0) {
        SDL_Rect tile = ToDevice({bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height});
        SDL_Rect origin = ToDevice(bg.origin_box);
        bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_x;
        bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_y;
        int x0 = tile.x, y0 = tile.y;
        // Steps back by whole tiles until the first one starts at or before the box. With a tile
        // at 50, 30 wide, and a box starting at 0, x0 goes to 20 and then to -10, which keeps the
        // pattern aligned. The width test keeps a tile that rounds to nothing from looping for
        // ever.
        if (repeatX && tile.w > 0)
            while (x0 > std::min(clipBox.x, origin.x))
                x0 -= tile.w;
        if (repeatY && tile.h > 0)
            while (y0 > std::min(clipBox.y, origin.y))
                y0 -= tile.h;
        // Without repetition the end is one past the start, so the loop draws a single tile; parts
        // outside the box are cut by the clip.
        int x1 = repeatX ? clipBox.x + clipBox.w : x0 + 1;
        int y1 = repeatY ? clipBox.y + clipBox.h : y0 + 1;
        for (int y = y0; y < y1 && tile.h > 0; y += tile.h)
            for (int x = x0; x < x1 && tile.w > 0; x += tile.w)
                DrawImage(image, {x, y, tile.w, tile.h});
    }
    _clips.pop_back();
    ApplyClip();
}

void WebViewContainer::draw_borders(litehtml::uint_ptr /*hdc*/, const litehtml::borders& b,
                                    const litehtml::position& draw_pos, bool /*root*/) {
    SDL_Rect r = ToDevice(draw_pos);
    // A border that exists stays visible: 1 CSS pixel at scale 0.25 rounds to 0 and is raised to
    // 1.
    auto px = [this](int css) {
        return css > 0 ? std::max(1, static_cast<int>(std::lround(css * _scale))) : 0;
    };
    auto drawn = [](const litehtml::border& side) {
        return side.width > 0 && side.style != litehtml::border_style_none &&
               side.style != litehtml::border_style_hidden;
    };
    int top = drawn(b.top) ? px(b.top.width) : 0, bottom = drawn(b.bottom) ? px(b.bottom.width) : 0;
    int left = drawn(b.left) ? px(b.left.width) : 0, right = drawn(b.right) ? px(b.right.width) : 0;
    // Top and bottom take the full width and the sides fit between them, so no corner is painted
    // twice, which would show with translucent colours. In a box 40 high with 2-pixel borders the
    // sides are 36 high. Each visible style is painted as a solid line, with square corners.
    if (top) Fill({r.x, r.y, r.w, top}, b.top.color);
    if (bottom) Fill({r.x, r.y + r.h - bottom, r.w, bottom}, b.bottom.color);
    if (left) Fill({r.x, r.y + top, left, r.h - top - bottom}, b.left.color);
    if (right) Fill({r.x + r.w - right, r.y + top, right, r.h - top - bottom}, b.right.color);
}

void WebViewContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& /*radius*/,
                                bool valid_x, bool valid_y) {
    SDL_Rect r = ToDevice(pos);
    // An axis that is not to be clipped gets a range from -1048576 to 1048576, far wider than the
    // surface, so that intersecting with it changes nothing.
    if (!valid_x) r.x = -(1 << 20), r.w = 1 << 21;
    if (!valid_y) r.y = -(1 << 20), r.h = 1 << 21;
    _clips.push_back(r);
    ApplyClip();
}

void WebViewContainer::del_clip() {
    // The check makes an unmatched call harmless.
    if (!_clips.empty()) _clips.pop_back();
    ApplyClip();
}

// ---- the page's surroundings -------------------------------------------------------------------------

void WebViewContainer::set_caption(const litehtml::tchar_t* /*caption*/) {}

void WebViewContainer::set_base_url(const litehtml::tchar_t* base_url) {
    // The new base is itself resolved against the old one, so a page may give a relative base; an
    // empty one changes nothing.
    if (base_url && *base_url) _baseUrl = Resolve(base_url);
}

void WebViewContainer::link(const std::shared_ptr<litehtml::document>& /*doc*/,
                            const litehtml::element::ptr& /*el*/) {}

void WebViewContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& /*el*/) {
    // The address is made absolute first, so a relative link on a page with an https base passes
    // the check in WebView::OpenLink.
    if (url && *url && onAnchorClick) onAnchorClick(Resolve(url));
}

void WebViewContainer::set_cursor(const litehtml::tchar_t* /*cursor*/) {}

void WebViewContainer::import_css(litehtml::tstring& /*text*/, const litehtml::tstring& url,
                                  litehtml::tstring& /*baseurl*/) {
    // Fetching would block the frame; pages put their styles inline.
    if (!_importWarned) Log::Warning("Web view: external style sheets are not loaded (" + url + ")");
    // Keeps a page with many imports from filling the log. The text is left as it came, so an
    // import adds no rules.
    _importWarned = true;
}

void WebViewContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, _viewportWidth, _viewportHeight);
}

std::shared_ptr<litehtml::element> WebViewContainer::create_element(
    const litehtml::tchar_t* /*tag_name*/, const litehtml::string_map& /*attributes*/,
    const std::shared_ptr<litehtml::document>& /*doc*/) {
    // Null tells litehtml to make its own element for the tag.
    return nullptr;
}

void WebViewContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    // The device size is given as the view's, not the screen's, so a page's media queries adapt to
    // the rectangle it is shown in.
    media.width = _viewportWidth;
    media.height = _viewportHeight;
    media.device_width = _viewportWidth;
    media.device_height = _viewportHeight;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // In dots per inch, where 96 is one surface pixel per CSS pixel; scale 2 gives 192.
    media.resolution = static_cast<int>(std::lround(96 * _scale));
}

void WebViewContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture = "";
}

}  // namespace engine
