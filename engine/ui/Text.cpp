#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// A label's texture is made this much wider and taller than its picture, in pixels.
constexpr int kTextureWidthStep = 32;
constexpr int kTextureHeightStep = 8;
// A changing label's room to grow: this many times its line height more (about as many digits again).
constexpr int kGrowthLines = 4;
// Pictures up to this many pixels are drawn through one kept buffer; larger ones (a page of text) make
// a surface for the moment rather than keep its memory.
constexpr size_t kKeptPicturePixels = 256 * 1024;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A rectangle exactly as wide as its text must not wrap it for a rounding error.
constexpr float kWrapSlack = 0.5f;

}  // namespace

Text::Text(const Def& def)
    : Graphic(def),
      _text(def.text),
      _fontSize(def.fontSize),
      _weight(def.weight),
      _bold(def.bold),
      _alignment(def.alignment),
      _horizontalOverflow(def.horizontalOverflow),
      _verticalOverflow(def.verticalOverflow),
      _lineSpacing(def.lineSpacing),
      _richText(def.richText),
      _rgb(def.color) {}

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalOverflow overflow) {
    if (overflow == _horizontalOverflow) return;
    _horizontalOverflow = overflow;
    Changed();
}

void Text::SetRichText(bool rich) {
    if (rich == _richText) return;
    _richText = rich;
    Changed();
}

void Text::OnColorChanged() {
    // The colour's alpha is applied when drawing; only a new hue needs new glyphs.
    Color c = color();
    if (c.r == _rgb.r && c.g == _rgb.g && c.b == _rgb.b) return;
    _rgb = c;
    Changed();
}

TextStyle Text::BaseStyle() const {
    Color c = color();
    return {Color{c.r, c.g, c.b, 1}, _fontSize, _bold};
}

const std::vector<TextRun>& Text::Runs() const {
    if (_runsVersion != _version) {
        if (_richText) {
            RichText::Parse(_text, BaseStyle(), _runs);
        } else {
            RichText::Plain(_text, BaseStyle(), _runs);
        }
        _runsVersion = _version;
    }
    return _runs;
}

float Text::MeasureScale() const {
    Canvas* c = canvas();
    float ppu = c ? c->textPixelsPerUnit() : 1;
    return ppu > 0.01f && std::isfinite(ppu) ? ppu : 1;
}

TextLayout::Settings Text::SettingsFor(float ppu, float wrap, float maxHeight) const {
    TextLayout::Settings s;
    s.pixelsPerUnit = ppu;
    s.wrapWidth = wrap;
    s.maxHeight = maxHeight;
    s.lineSpacing = _lineSpacing;
    s.alignX = HorizontalFraction(_alignment);
    s.weight = _weight;
    return s;
}

float Text::preferredWidth() const {
    float ppu = MeasureScale();
    LayoutKey key{_version, ppu, kInfinity, kInfinity};
    if (!(key == _widthKey)) {
        _measure.Build(Runs(), SettingsFor(ppu, kInfinity, kInfinity), BaseStyle());
        _preferredWidth = std::ceil(_measure.size().x) / ppu;
        _widthKey = key;
    }
    return _preferredWidth;
}

float Text::preferredHeight() const {
    float ppu = MeasureScale();
    const RectTransform* rt = rectTransform();
    float wrap = _horizontalOverflow == HorizontalOverflow::Wrap && rt ? rt->rect().width * ppu + kWrapSlack
                                                                       : kInfinity;
    LayoutKey key{_version, ppu, wrap, kInfinity};
    if (!(key == _heightKey)) {
        _measure.Build(Runs(), SettingsFor(ppu, wrap, kInfinity), BaseStyle());
        _preferredHeight = std::ceil(_measure.size().y) / ppu;
        _heightKey = key;
    }
    return _preferredHeight;
}

const TextLayout& Text::DrawLayout(float ppu) const {
    Rect r = rectTransform()->rect();
    float wrap = _horizontalOverflow == HorizontalOverflow::Wrap ? r.width * ppu + kWrapSlack : kInfinity;
    float maxHeight =
        _verticalOverflow == VerticalOverflow::Truncate ? r.height * ppu + kWrapSlack : kInfinity;
    LayoutKey key{_version, ppu, wrap, maxHeight};
    if (!(key == _layoutKey)) {
        _layout.Build(Runs(), SettingsFor(ppu, wrap, maxHeight), BaseStyle());
        _layoutKey = key;
    }
    return _layout;
}

// Where the block of text sits in the rectangle, local units; its size is that of the picture.
Rect Text::BlockRect(const TextLayout& layout, float ppu) const {
    Rect r = rectTransform()->rect();
    Vector2 size = layout.size();
    float w = std::ceil(size.x) / ppu, h = std::ceil(size.y) / ppu;
    float x = r.x + (r.width - size.x / ppu) * HorizontalFraction(_alignment);
    float top = r.y + r.height - (r.height - size.y / ppu) * VerticalFractionFromTop(_alignment);
    return {x, top - h, w, h};
}

Rect Text::CaretRect(size_t offset) const {
    if (!rectTransform()) return {};
    float ppu = MeasureScale();
    const TextLayout& layout = DrawLayout(ppu);
    Rect block = BlockRect(layout, ppu);
    offset = std::min(offset, _text.size());
    Vector2 p = layout.CaretPosition(offset);
    float h = layout.CaretHeight(offset) / ppu;
    float x = block.x + p.x / ppu;
    float top = block.y + block.height - p.y / ppu;
    if (layout.lines().empty()) {
        // Empty text: the caret stands where the first letter would.
        Rect r = rectTransform()->rect();
        x = r.x + r.width * HorizontalFraction(_alignment);
        top = r.y + r.height - (r.height - h) * VerticalFractionFromTop(_alignment);
    }
    return {x, top - h, 0, h};
}

size_t Text::OffsetAtLocalPoint(Vector2 local) const {
    if (!rectTransform()) return 0;
    float ppu = MeasureScale();
    const TextLayout& layout = DrawLayout(ppu);
    Rect block = BlockRect(layout, ppu);
    Vector2 inBlock{(local.x - block.x) * ppu, (block.y + block.height - local.y) * ppu};
    return layout.OffsetAt(inBlock);
}

void Text::WarmGlyphs(std::string_view characters) const {
    TextLayout::WarmGlyphs(BaseStyle(), SettingsFor(MeasureScale(), kInfinity, kInfinity), characters);
}

Vector2 Text::renderedSize() const {
    if (!_texture || !_texture->valid()) return {};
    return {static_cast<float>(_pictureWidth), static_cast<float>(_pictureHeight)};
}

void Text::Draw(CanvasDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || !ctx.device || _text.empty()) return;
    Color c = drawColor();
    if (c.a <= 0) return;
    float ppu = ctx.textPixelsPerUnit > 0.01f ? ctx.textPixelsPerUnit : 1;
    Affine2 m = ctx.LocalToDevice(*rt);
    if (!m.Invertible()) return;
    const TextLayout& layout = DrawLayout(ppu);
    if (layout.segments().empty()) return;

    bool stale = !(_textureKey == _layoutKey) || _textureDevice != ctx.device;
    // A picture that could not be made is not tried again every frame, only once the text changes.
    if (stale || (_texture && !_texture->valid())) {
        const int pw = layout.pictureWidth(), ph = layout.pictureHeight();
        // A picture that fits is drawn into the texture the label already has (unless that is far too
        // big for it), so that a changing number allocates nothing; a new texture has room to grow.
        auto padded = [](int side, int step) {
            return std::min(TextLayout::kMaxPictureSide, (side + step - 1) / step * step);
        };
        // A label drawn before is one whose text changes (a counter): its texture gets room for several
        // more characters, so that it is not made again at every digit gained.
        const int wanted = _renderCount > 0 ? std::max(2 * pw, pw + kGrowthLines * ph) : pw;
        const int roomW = pw > 0 ? padded(wanted, kTextureWidthStep) : 0;
        const int roomH = pw > 0 ? padded(ph, kTextureHeightStep) : 0;
        const bool fits = pw > 0 && _texture && _texture.use_count() == 1 && _textureDevice == ctx.device &&
                          _texture->width() >= pw && _texture->height() >= ph &&
                          _texture->width() <= 2 * roomW && _texture->height() <= 2 * roomH;
        const size_t pixels = static_cast<size_t>(pw) * static_cast<size_t>(ph);
        bool drawn = false;
        if (pw > 0 && pixels <= kKeptPicturePixels) {
            // Shared by every label, as one is drawn at a time; it keeps its room, having grown to the
            // largest label drawn while the scenes loaded.
            static thread_local std::vector<uint32_t> picture;
            if (picture.size() < pixels) picture.resize(pixels);
            layout.RenderInto(picture.data(), pw * 4);
            drawn = fits && ctx.device->UpdateTexture(*_texture, picture.data(), pw * 4, pw, ph);
            if (!drawn) {
                SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), pw, ph, 32, pw * 4,
                                                                       SDL_PIXELFORMAT_ARGB8888);
                _texture = view ? ctx.device->CreateTexture(view, roomW, roomH) : nullptr;
                if (view) SDL_FreeSurface(view);
                drawn = true;
            }
        }
        if (!drawn) {
            SDL_Surface* surface = layout.Render();  // nullptr when there is nothing to draw
            drawn = fits && ctx.device->UpdateTexture(*_texture, surface);
            if (!drawn) _texture = ctx.device->CreateTexture(surface, roomW, roomH);
            if (surface) SDL_FreeSurface(surface);
        }
        _pictureWidth = pw;
        _pictureHeight = ph;
        _textureKey = _layoutKey;
        _textureDevice = ctx.device;
        ++_renderCount;
        Vector2 size = layout.size();
        if (size.x > TextLayout::kMaxPictureSide || size.y > TextLayout::kMaxPictureSide)
            Log::Warning("Label '" + sceneObject()->name() + "' is too big to draw whole; it is cut off");
    }
    if (!_texture) return;

    Rect block = BlockRect(layout, ppu);
    Color tint = this->tint();
    Color modulate{tint.r, tint.g, tint.b, color().a * tint.a};
    if (m.Upright()) {
        Vector2 p0 = m.Apply(block.min());
        float w = block.width * m.ax.x, h = block.height * m.ay.y;
        // Drawn at the size it was rendered at, on whole pixels, glyphs stay sharp.
        const float pw = static_cast<float>(_pictureWidth), ph = static_cast<float>(_pictureHeight);
        if (std::fabs(w - pw) < 0.5f) w = pw;
        if (std::fabs(h - ph) < 0.5f) h = ph;
        Rect dest{std::round(p0.x), std::round(p0.y), w, h};
        if (!ctx.Visible(dest)) return;
        DrawParams params;
        params.color = modulate;
        ctx.device->DrawTexture(*_texture, Rect{0, 0, pw, ph}, dest, params);
        return;
    }
    Vertex v[4];
    Vector2 corners[4] = {
        block.min(), {block.x + block.width, block.y}, block.max(), {block.x, block.y + block.height}};
    const float u = static_cast<float>(_pictureWidth) / static_cast<float>(_texture->width());
    const float vv = static_cast<float>(_pictureHeight) / static_cast<float>(_texture->height());
    Vector2 uvs[4] = {{0, vv}, {u, vv}, {u, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        v[i] = {m.Apply(corners[i]), modulate, uvs[i]};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    ctx.device->DrawGeometry(_texture.get(), v, 4, kQuad, 6);
}

}  // namespace engine
