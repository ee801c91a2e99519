#pragma once
// Anchor presets for a UI element's rectangle, and a pivot change that keeps the element in place.
// The presets set the minimum anchor, then the maximum one, and leave pivot, position and size alone.

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace floe {

class RectTransformExtension {
  public:
    static void SetTopLeftAnchor(engine::RectTransform& rect);
    static void SetTopCenterAnchor(engine::RectTransform& rect);
    static void SetTopRightAnchor(engine::RectTransform& rect);
    static void SetTopStretchAnchor(engine::RectTransform& rect);
    static void SetMiddleLeftAnchor(engine::RectTransform& rect);
    static void SetMiddleCenterAnchor(engine::RectTransform& rect);
    static void SetMiddleRightAnchor(engine::RectTransform& rect);
    static void SetMiddleStretchAnchor(engine::RectTransform& rect);
    static void SetBottomLeftAnchor(engine::RectTransform& rect);
    static void SetBottomCenterAnchor(engine::RectTransform& rect);
    static void SetBottomRightAnchor(engine::RectTransform& rect);
    static void SetBottomStretchAnchor(engine::RectTransform& rect);
    static void SetStretchLeftAnchor(engine::RectTransform& rect);
    static void SetStretchCenterAnchor(engine::RectTransform& rect);
    static void SetStretchRightAnchor(engine::RectTransform& rect);
    static void SetStretchStretchAnchor(engine::RectTransform& rect);

    // Moves the pivot and shifts the local position back by the pivot's offset (size delta x scale,
    // turned by the element's world rotation about z), so the element stays where it was on screen.
    static void SetPivot(engine::RectTransform& rect, engine::Vector2 pivot);
};

}  // namespace floe
