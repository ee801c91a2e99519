#pragma once
// Where in a canvas's world a subtree can be hit at all: the bounds of the rectangles of its raycast
// targets, so that a ray cast passes over a subtree whose bounds miss the point without walking it.
// The bounds are kept on each object's transform until something below moves or changes what it can
// hit. Objects switched off count too (switching them on then needs no news), and a graphic's hit test
// is taken to stay inside its rectangle.

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

namespace RaycastBounds {

// Whether a raycast target in the subtree of `object` could contain the world point.
bool MayHit(const SceneObject& object, Vector2 worldPoint);

}  // namespace RaycastBounds

}  // namespace engine
