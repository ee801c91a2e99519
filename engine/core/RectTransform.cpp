#include "engine/core/RectTransform.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
const RectTransform* ParentRect(const SceneObject* owner) {
    SceneObject* p = owner->parent();
    return p ? p->rectTransform() : nullptr;
}
}  // namespace

Vector2 RectTransform::AnchorReferencePoint() const {
    const RectTransform* parent = ParentRect(owner_);
    if (!parent) return {};
    Rect pr = parent->rect();
    Vector2 anchor{mathf::Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
                   mathf::Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return pr.min() + Vector2::Scale(pr.size(), anchor);
}

Rect RectTransform::rect() const {
    const RectTransform* parent = ParentRect(owner_);
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta_ = max - min;
    anchoredPosition_ = min + Vector2::Scale(sizeDelta_, pivot_);
}

namespace {
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float anchor = far ? 1.0f : 0.0f;
    Axis(anchorMin_, axis) = anchor;
    Axis(anchorMax_, axis) = anchor;
    Axis(sizeDelta_, axis) = size;
    float pivot = Axis(pivot_, axis);
    Axis(anchoredPosition_, axis) = far ? -inset - size * (1 - pivot) : inset + size * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = ParentRect(owner_);
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    Vector2 stretch = Vector2::Scale(parentSize, anchorMax_ - anchorMin_);
    Axis(sizeDelta_, axis) = size - Axis(stretch, axis);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.y + r.height, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
    // A rectangle scaled to nothing (a screen shrunk away by its hide animation) covers no point; the
    // inverse transform would otherwise map every point onto its pivot, inside it.
    Vector3 s = lossyScale();
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    Vector3 local = InverseTransformPoint({p.x, p.y, position().z});
    return rect().Contains({local.x, local.y});
}

}  // namespace engine
