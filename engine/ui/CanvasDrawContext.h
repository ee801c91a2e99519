#pragma once
// What a canvas hands each graphic it draws: the device, how the canvas's world space maps to device
// pixels (identity for screen canvases; through the camera for world canvases), the scale text is
// rasterised at, and the clip rectangle of the scroll views the graphic sits in.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/WorldView.h"

namespace engine {

class RenderDevice;
class RectTransform;

// A 2D affine map: origin + x * ax + y * ay.
struct Affine2 {
    Vector2 origin;
    Vector2 ax{1, 0};
    Vector2 ay{0, 1};
    Vector2 Apply(Vector2 p) const { return origin + ax * p.x + ay * p.y; }
    // False when the map squashes everything onto a line or a point (a rectangle scaled to nothing).
    bool Invertible() const { return std::fabs(ax.x * ay.y - ax.y * ay.x) > 1e-6f; }
    // True when the map only scales and moves (no turn, no mirror), so rectangles stay upright.
    bool Upright() const {
        return std::fabs(ax.y) < 1e-4f && std::fabs(ay.x) < 1e-4f && ax.x > 0 && ay.y > 0;
    }
};

struct CanvasDrawContext {
    RenderDevice* device = nullptr;
    bool worldSpace = false;
    WorldView view;
    // Pixels per canvas unit that labels render their glyphs at.
    float textPixelsPerUnit = 1;
    std::vector<Rect> clips;  // device pixels; the innermost last

    Vector2 ToDevice(Vector3 world) const { return worldSpace ? view.ToView(world.xy()) : world.xy(); }
    // Local space of `rect` to device pixels.
    Affine2 LocalToDevice(const RectTransform& rect) const;
    // Whether any of the device rectangle can show through the clips and on the device's view.
    bool Visible(Rect deviceBounds) const;
};

}  // namespace engine
