#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

constexpr Color kMissingSprite{1, 0, 1, 1};

Vector2 Snap(Vector2 p) {
    return {std::round(p.x), std::round(p.y)};
}

// One rectangle of the picture: `local` in the rectangle's own space, `uv` the part of the sprite's region
// ((0,0) bottom-left). Without a texture it is a flat rectangle of the colour.
void DrawPiece(CanvasDrawContext& ctx, const Affine2& m, const Texture* tex, Rect local, Rect uv,
               Color color) {
    if (local.width <= 0 || local.height <= 0 || color.a <= 0) return;
    RenderDevice& d = *ctx.device;
    if (m.Upright()) {
        // Whole pixels: neighbouring slices meet without a seam.
        Vector2 p0 = Snap(m.Apply(local.min())), p1 = Snap(m.Apply(local.max()));
        Rect dest{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
        if (dest.width <= 0 || dest.height <= 0) return;
        if (!tex) {
            d.FillRect(dest, color);
            return;
        }
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        Rect source{uv.x * tw, (1 - uv.y - uv.height) * th, uv.width * tw, uv.height * th};
        DrawParams params;
        params.color = color;
        d.DrawTexture(*tex, source, dest, params);
        return;
    }
    Vertex v[4];
    Vector2 corners[4] = {
        local.min(), {local.x + local.width, local.y}, local.max(), {local.x, local.y + local.height}};
    Vector2 uvs[4] = {uv.min(), {uv.x + uv.width, uv.y}, uv.max(), {uv.x, uv.y + uv.height}};
    for (int i = 0; i < 4; ++i)
        v[i] = {m.Apply(corners[i]), color, {uvs[i].x, 1 - uvs[i].y}};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    d.DrawGeometry(tex, v, 4, kQuad, 6);
}

Rect Bounds(const Affine2& m, Rect r) {
    Vector2 p[4] = {m.Apply(r.min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.max()),
                    m.Apply({r.x, r.y + r.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p)
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a ray from the centre of the square [-1,1]^2 at `deg` meets its edge.
Vector2 SquareEdge(float deg) {
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    float k = std::max(std::fabs(c), std::fabs(s));
    return {c / k, s / k};
}

}  // namespace

Image::Image(const Def& def)
    : Graphic(def),
      _sprite(def.sprite),
      _type(def.type),
      _preserveAspect(def.preserveAspect),
      _border(def.border),
      _pixelsPerUnitMultiplier(def.pixelsPerUnitMultiplier > 0 ? def.pixelsPerUnitMultiplier : 1),
      _fillCenter(def.fillCenter),
      _fillMethod(def.fillMethod),
      _fillOrigin(def.fillOrigin),
      _fillClockwise(def.fillClockwise),
      _fillAmount(1) {
    SetFillAmount(def.fillAmount);
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

Vector2 Image::nativeSize() const {
    if (!_sprite) return {0, 0};
    Rect region = _sprite->region();
    float k = 100.0f / std::max(1e-4f, _sprite->pixelsPerUnit());
    return {region.width * k, region.height * k};
}

Vector2 Image::BorderScale() const {
    float ppu = _sprite ? std::max(1e-4f, _sprite->pixelsPerUnit()) : 100.0f;
    float k = 100.0f / ppu / _pixelsPerUnitMultiplier;
    return {k, k};
}

float Image::minWidth() const {
    if (_type != Type::Sliced) return 0;
    return (_border.left + _border.right) * BorderScale().x;
}

float Image::minHeight() const {
    if (_type != Type::Sliced) return 0;
    return (_border.bottom + _border.top) * BorderScale().y;
}

Rect Image::DrawRect() const {
    Rect r = rectTransform()->rect();
    if (!_preserveAspect || !_sprite || _type == Type::Sliced) return r;
    Vector2 native = nativeSize();
    if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteRatio = native.x / native.y, rectRatio = r.width / r.height;
    Vector2 pivot = rectTransform()->pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::Draw(CanvasDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || !ctx.device) return;
    Color color = drawColor();
    if (color.a <= 0) return;
    Affine2 m = ctx.LocalToDevice(*rt);
    if (!m.Invertible()) return;
    Rect r = DrawRect();
    if (!ctx.Visible(Bounds(m, r))) return;
    if (_sprite && !_sprite->loaded())
        color = Color{kMissingSprite.r, kMissingSprite.g, kMissingSprite.b, color.a};
    switch (_type) {
        case Type::Simple:
            DrawSimple(ctx, m, r, color);
            break;
        case Type::Sliced:
            DrawSliced(ctx, m, r, color);
            break;
        case Type::Filled:
            DrawFilled(ctx, m, r, color);
            break;
    }
}

void Image::DrawSimple(CanvasDrawContext& ctx, const Affine2& m, Rect r, Color color) {
    TexturePtr tex;
    if (_sprite && _sprite->loaded())
        tex = ctx.device->SpriteTexture(*_sprite, r.width * m.ax.Magnitude(), r.height * m.ay.Magnitude());
    DrawPiece(ctx, m, tex.get(), r, {0, 0, 1, 1}, color);
}

void Image::DrawSliced(CanvasDrawContext& ctx, const Affine2& m, Rect r, Color color) {
    if (!_sprite || !_sprite->loaded()) {
        DrawPiece(ctx, m, nullptr, r, {0, 0, 1, 1}, color);
        return;
    }
    Rect region = _sprite->region();
    Vector2 k = BorderScale();
    float left = _border.left * k.x, right = _border.right * k.x;
    float bottom = _border.bottom * k.y, top = _border.top * k.y;
    // A rectangle smaller than its borders shrinks them evenly rather than letting them cross.
    float shrinkX = left + right > r.width && left + right > 0 ? r.width / (left + right) : 1;
    float shrinkY = bottom + top > r.height && bottom + top > 0 ? r.height / (bottom + top) : 1;
    left *= shrinkX, right *= shrinkX, bottom *= shrinkY, top *= shrinkY;

    // Rasterise the whole sprite at the scale its borders are drawn at, then cut the nine parts from it.
    float pxX = region.width * k.x * shrinkX * m.ax.Magnitude();
    float pxY = region.height * k.y * shrinkY * m.ay.Magnitude();
    TexturePtr tex = ctx.device->SpriteTexture(*_sprite, pxX, pxY);

    float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    float w = std::max(1e-4f, region.width), h = std::max(1e-4f, region.height);
    float us[4] = {0, _border.left / w, 1 - _border.right / w, 1};
    float vs[4] = {0, _border.bottom / h, 1 - _border.top / h, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !_fillCenter) continue;
            Rect local{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            Rect uv{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            if (uv.width <= 0 || uv.height <= 0) continue;
            DrawPiece(ctx, m, tex.get(), local, uv, color);
        }
    }
}

void Image::DrawFilled(CanvasDrawContext& ctx, const Affine2& m, Rect r, Color color) {
    float f = _fillAmount;
    if (f <= 0) return;
    TexturePtr tex;
    if (_sprite && _sprite->loaded())
        tex = ctx.device->SpriteTexture(*_sprite, r.width * m.ax.Magnitude(), r.height * m.ay.Magnitude());
    if (f >= 1) {
        DrawPiece(ctx, m, tex.get(), r, {0, 0, 1, 1}, color);
        return;
    }
    switch (_fillMethod) {
        case FillMethod::Horizontal: {
            bool fromRight = _fillOrigin == kOriginRight;
            Rect local{fromRight ? r.x + r.width * (1 - f) : r.x, r.y, r.width * f, r.height};
            DrawPiece(ctx, m, tex.get(), local, {fromRight ? 1 - f : 0, 0, f, 1}, color);
            return;
        }
        case FillMethod::Vertical: {
            bool fromTop = _fillOrigin == kOriginTop;
            Rect local{r.x, fromTop ? r.y + r.height * (1 - f) : r.y, r.width, r.height * f};
            DrawPiece(ctx, m, tex.get(), local, {0, fromTop ? 1 - f : 0, 1, f}, color);
            return;
        }
        case FillMethod::Radial360:
            break;
    }
    // A fan round the centre in the unit square, through every corner the sweep passes.
    static const float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(_fillOrigin, 0, 3)];
    float sweep = 360 * f * (_fillClockwise ? -1.0f : 1.0f);
    float angles[6] = {start};
    int count = 1;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // The corner's angle measured along the sweep from the start, in (0, |sweep|).
        float along = _fillClockwise ? mathf::Repeat360(start - corner) : mathf::Repeat360(corner - start);
        if (along > 0 && along < std::fabs(sweep))
            angles[count++] = start + (_fillClockwise ? -along : along);
    }
    // At most four corners: put them in sweep order by hand.
    for (int i = 2; i < count; ++i)
        for (int j = i; j > 1 && (_fillClockwise ? angles[j] > angles[j - 1] : angles[j] < angles[j - 1]);
             --j)
            std::swap(angles[j], angles[j - 1]);
    angles[count++] = start + sweep;

    static std::vector<Vertex> verts;  // drawing happens on the main thread only
    verts.clear();
    auto vertexAt = [&](Vector2 n) {
        Vector2 local{r.x + (n.x + 1) * 0.5f * r.width, r.y + (n.y + 1) * 0.5f * r.height};
        return Vertex{m.Apply(local), color, {(n.x + 1) * 0.5f, 1 - (n.y + 1) * 0.5f}};
    };
    for (int i = 0; i + 1 < count; ++i) {
        verts.push_back(vertexAt({0, 0}));
        verts.push_back(vertexAt(SquareEdge(angles[i])));
        verts.push_back(vertexAt(SquareEdge(angles[i + 1])));
    }
    ctx.device->DrawGeometry(tex.get(), verts.data(), static_cast<int>(verts.size()));
}

}  // namespace engine
