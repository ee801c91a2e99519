#pragma once
// Clips everything below its object to its rectangle, for drawing and for pointers: the viewport of a
// scroll view. Turned rectangles clip to their upright bounds.

#include "engine/core/Component.h"

namespace engine {

class RectMask2D final : public Component {
  public:
    // Whether a point of the canvas's world space is inside the mask.
    bool ContainsWorldPoint(Vector2 worldPoint) const;
};

}  // namespace engine
