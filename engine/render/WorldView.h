#pragma once
// How world units map to game-view pixels for one drawn frame: the camera's centre and scale.

#include "engine/core/Math.h"

namespace engine {

struct WorldView {
    Vector2 center;                   // world point at the middle of the view
    float pixelsPerUnit = 96;         // view height / (2 x orthographic size)
    float width = 540, height = 960;  // view size in pixels

    Vector2 ToView(Vector2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + width * 0.5f,
                (world.y - center.y) * pixelsPerUnit + height * 0.5f};
    }
    // Whether a circle of `radius` pixels around a view point can touch the view.
    bool Overlaps(Vector2 viewPoint, float radius) const {
        return viewPoint.x + radius >= 0 && viewPoint.y + radius >= 0 && viewPoint.x - radius <= width &&
               viewPoint.y - radius <= height;
    }
};

}  // namespace engine
