#pragma once
// Conversions between view pixels and UI rectangles. `camera` is the canvas's event camera: nullptr for
// screen canvases, whose world space is view pixels already.

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
  public:
    // The view point in the rectangle's own space (pivot at the origin, canvas units).
    static Vector2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                      const Camera* camera = nullptr);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    // A world point (of a world canvas or the game) in view pixels.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // The upright box around the rectangle's corners in view pixels.
    static Rect ScreenRect(const RectTransform& rect, const Camera* camera = nullptr);
};

}  // namespace engine
