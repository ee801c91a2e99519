/*
 * Sets anchor presets on a rectangle and moves its pivot with a matching position correction. The
 * presets go through one helper that writes the two anchor corners, while SetPivot writes the
 * pivot and the local position. Anchors are fractions, with x from 0 at the left to 1 at the right
 * and y from 0 at the bottom to 1 at the top.
 */
#include "game/kit/util/RectTransformExtension.h"

#include <cmath>

namespace floe {

namespace {

void SetAnchors(engine::RectTransform& rect, engine::Vector2 min, engine::Vector2 max) {
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
}

}  // namespace

void RectTransformExtension::SetTopLeftAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0, 1}, {0, 1});
}
void RectTransformExtension::SetTopCenterAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.5f, 1}, {0.5f, 1});
}
void RectTransformExtension::SetTopRightAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {1, 1}, {1, 1});
}
// A stretch preset pulls min and max apart along an axis: here x spans 0 to 1 while y stays at 1.
void RectTransformExtension::SetTopStretchAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0, 1}, {1, 1});
}
void RectTransformExtension::SetMiddleLeftAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0, 0.5f}, {0, 0.5f});
}
void RectTransformExtension::SetMiddleCenterAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.5f, 0.5f}, {0.5f, 0.5f});
}
void RectTransformExtension::SetMiddleRightAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {1, 0.5f}, {1, 0.5f});
}
void RectTransformExtension::SetMiddleStretchAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0, 0.5f}, {1, 0.5f});
}
void RectTransformExtension::SetBottomLeftAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0, 0}, {0, 0});
}
void RectTransformExtension::SetBottomCenterAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.5f, 0}, {0.5f, 0});
}
void RectTransformExtension::SetBottomRightAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {1, 0}, {1, 0});
}
void RectTransformExtension::SetBottomStretchAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0, 0}, {1, 0});
}
void RectTransformExtension::SetStretchLeftAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0, 0}, {0, 1});
}
void RectTransformExtension::SetStretchCenterAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0.5f, 0}, {0.5f, 1});
}
void RectTransformExtension::SetStretchRightAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {1, 0}, {1, 1});
}
void RectTransformExtension::SetStretchStretchAnchor(engine::RectTransform& rect) {
    SetAnchors(rect, {0, 0}, {1, 1});
}

void RectTransformExtension::SetPivot(engine::RectTransform& rect, engine::Vector2 pivot) {
    // Read before the new pivot is stored; afterwards the difference would be 0.
    const engine::Vector2 oldPivot = rect.pivot();
    const engine::Vector2 size = rect.sizeDelta();
    const engine::Vector3 scale = rect.localScale();
    const float dx = (oldPivot.x - pivot.x) * size.x * scale.x;
    const float dy = (oldPivot.y - pivot.y) * size.y * scale.y;
    const float theta = engine::mathf::Repeat360(rect.rotation().EulerAngles().z) * engine::kDeg2Rad;
    // Turns the offset by the z angle, because the rectangle's own axes are turned. An offset of
    // (-50, -20) at 90 degrees becomes (20, -50).
    const float rx = dx * std::cos(theta) - dy * std::sin(theta);
    const float ry = dx * std::sin(theta) + dy * std::cos(theta);
    rect.SetPivot(pivot);
    const engine::Vector3 position = rect.localPosition();
    // Subtracting the offset cancels the shift from the new pivot: for size 100 x 40, scale 1 and
    // no rotation, going from pivot (0, 0) to (0.5, 0.5) gives (-50, -20), so the position moves
    // by (+50, +20).
    rect.SetLocalPosition({position.x - rx, position.y - ry, position.z});
}

}  // namespace floe
