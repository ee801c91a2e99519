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

void RectTransform::Changed() {
    owner_->MarkLayoutDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Stored even when equal (a -0 stays as given); only a real change is news.
    bool same = min == anchorMin_ && max == anchorMax_;
    anchorMin_ = min;
    anchorMax_ = max;
    if (!same) Changed();
}

void RectTransform::SetPivot(Vector2 p) {
    bool same = p == pivot_;
    pivot_ = p;
    if (!same) Changed();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    bool same = s == sizeDelta_;
    sizeDelta_ = s;
    if (!same) Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    bool same = p == anchoredPosition_;
    anchoredPosition_ = p;
    if (same) return;
    // No layout reads where a rectangle sits, only its parent's layout group would put it back; a knob
    // or a popup moving every frame costs no layout pass.
    const SceneObject* parent = owner_->parent();
    if (parent && parent->placesChildren()) {
        Changed();
    } else {
        SceneObject::NoteUiChange();
    }
}

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    SetAnchoredPosition({p.x, p.y});
    bool same = p.z == localPosition_.z;
    localPosition_.z = p.z;
    if (!same) SceneObject::NoteUiChange();
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    Vector2 size = max - min;
    Vector2 at = min + Vector2::Scale(size, pivot_);
    bool same = size == sizeDelta_ && at == anchoredPosition_;
    sizeDelta_ = size;
    anchoredPosition_ = at;
    if (!same) Changed();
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
    Vector2 min = anchorMin_, max = anchorMax_, sizeDelta = sizeDelta_, at = anchoredPosition_;
    Axis(min, axis) = anchor;
    Axis(max, axis) = anchor;
    Axis(sizeDelta, axis) = size;
    float pivot = Axis(pivot_, axis);
    Axis(at, axis) = far ? -inset - size * (1 - pivot) : inset + size * pivot;
    // Layout groups place their children so on every pass; most passes move nothing.
    bool same = min == anchorMin_ && max == anchorMax_ && sizeDelta == sizeDelta_ && at == anchoredPosition_;
    anchorMin_ = min, anchorMax_ = max, sizeDelta_ = sizeDelta, anchoredPosition_ = at;
    if (!same) Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = ParentRect(owner_);
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    Vector2 stretch = Vector2::Scale(parentSize, anchorMax_ - anchorMin_);
    Vector2 sizeDelta = sizeDelta_;
    Axis(sizeDelta, axis) = size - Axis(stretch, axis);
    SetSizeDelta(sizeDelta);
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
