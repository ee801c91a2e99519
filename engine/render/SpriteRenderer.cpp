/*
 * Place turns a sprite and its transform into a rectangle, pivot, mirroring and reach in view
 * pixels. DrawWorld and bounds both go through it, so the reported box follows the same geometry
 * as the drawing. DrawWorld drops sprites that would show nothing before it calls the device.
 * staticLook condenses the appearance into a number that StaticWorldCache uses to notice changes.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <cstring>

#include "engine/render/RenderDevice.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/WorldView.h"

namespace engine {

namespace {

// Where a sprite goes in view pixels: the rectangle, the pivot inside it, and the mirroring.
struct Placement {
    Rect dest;
    DrawParams params;
    float radius;
};

// Sizes are made positive and the sign of the scale becomes mirroring: a 2 x 1 unit sprite at
// scale (-1.5, 1) and 100 pixels per unit gives 300 x 100 with flipX set.
Placement Place(const Sprite& sprite, const Transform& t, Color color, bool flipX, bool flipY,
                const WorldView& view) {
    Vector3 scale = t.lossyScale();
    Vector2 size = sprite.worldSize();
    float w = std::fabs(size.x * scale.x) * view.pixelsPerUnit;
    float h = std::fabs(size.y * scale.y) * view.pixelsPerUnit;
    // Inequality acts as exclusive or, so a flip and a negative scale cancel out.
    bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
    // A mirrored sprite turns about the same point of the object: its pivot mirrors with it.
    Vector2 pivot = sprite.pivot();
    if (mirrorX) pivot.x = 1 - pivot.x;
    if (mirrorY) pivot.y = 1 - pivot.y;
    Vector2 p = view.ToView(t.position().xy());
    Placement out;
    // Places the corner so that the pivot lands on p: with p (400, 300), a centred pivot and 300 x
    // 100, it is (250, 250).
    out.dest = {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
    out.params.color = color;
    out.params.rotation = t.rotation().EulerAngles().z;
    out.params.pivot = pivot;
    out.params.flipX = mirrorX;
    out.params.flipY = mirrorY;
    // Distance from the pivot to the farthest corner, so the circle covers the sprite at any
    // rotation. For 300 x 100 about its centre that is about 158.
    float fx = std::max(pivot.x, 1 - pivot.x) * w, fy = std::max(pivot.y, 1 - pivot.y) * h;
    out.radius = std::sqrt(fx * fx + fy * fy);
    return out;
}

}  // namespace

SpriteRenderer::SpriteRenderer(const Def& def)
    : _sprite(def.sprite),
      _color(def.color),
      _flipX(def.flipX),
      _flipY(def.flipY),
      _sortingLayerIndex(SortingLayers::IndexOf(def.sortingLayer)),
      _sortingOrder(def.sortingOrder),
      _isStatic(def.isStatic) {}

// Mixes in the sprite id, the exact bits of the colour and the flips. The transform is left out,
// as a static sprite is taken not to move.
uint64_t SpriteRenderer::staticLook() const {
    uint64_t look = _sprite ? _sprite->id() : 0;
    const float parts[4] = {_color.r, _color.g, _color.b, _color.a};
    for (float f : parts) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        look = (look ^ bits) * 1099511628211ull;
    }
    // The flips use separate bits, so flipping x alone and y alone give different values.
    return (look ^ (_flipX ? 1u : 0u) ^ (_flipY ? 2u : 0u)) * 1099511628211ull;
}

Rect SpriteRenderer::bounds() const {
    Vector3 pos = transform().position();
    if (!_sprite) return {pos.x, pos.y, 0, 0};
    WorldView unit;  // one pixel per unit, centred on the origin
    unit.pixelsPerUnit = 1, unit.width = 0, unit.height = 0;
    Placement pl = Place(*_sprite, transform(), _color, _flipX, _flipY, unit);
    float angle = pl.params.rotation * kDeg2Rad;
    if (pl.params.rotation == 0) return pl.dest;
    // Box around the turned rectangle: turn its corners about the pivot.
    Vector2 pv{pl.dest.x + pl.params.pivot.x * pl.dest.width, pl.dest.y + pl.params.pivot.y * pl.dest.height};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    float cs = std::cos(angle), sn = std::sin(angle);
    // The low two bits of i pick the corner. A 2 x 1 box centred on the origin and turned 90
    // degrees about its centre comes out as {-0.5, -1, 1, 2}.
    for (int i = 0; i < 4; ++i) {
        Vector2 corner{pl.dest.x + ((i & 1) ? pl.dest.width : 0), pl.dest.y + ((i & 2) ? pl.dest.height : 0)};
        Vector2 d = corner - pv;
        Vector2 r{pv.x + d.x * cs - d.y * sn, pv.y + d.x * sn + d.y * cs};
        minX = std::min(minX, r.x), maxX = std::max(maxX, r.x);
        minY = std::min(minY, r.y), maxY = std::max(maxY, r.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::DrawWorld(RenderDevice& device, const WorldView& view) {
    if (!_sprite || _color.a <= 0) return;
    Placement pl = Place(*_sprite, transform(), _color, _flipX, _flipY, view);
    if (pl.dest.width <= 0 || pl.dest.height <= 0) return;
    Vector2 pivotPoint{pl.dest.x + pl.params.pivot.x * pl.dest.width,
                       pl.dest.y + pl.params.pivot.y * pl.dest.height};
    // The circle test needs no rotated corners; a sprite just outside the view may still pass it.
    if (!view.Overlaps(pivotPoint, pl.radius)) return;
    device.DrawSprite(*_sprite, pl.dest, pl.params);
}

}  // namespace engine
