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
    const RectTransform* parent = ParentRect(_owner);
    if (!parent) return {};
    Rect pr = parent->rect();
    Vector2 anchor{mathf::Lerp(_anchorMin.x, _anchorMax.x, _pivot.x),
                   mathf::Lerp(_anchorMin.y, _anchorMax.y, _pivot.y)};
    return pr.min() + Vector2::Scale(pr.size(), anchor);
}

Rect RectTransform::rect() const {
    Refresh();
    return _rect;
}

Rect RectTransform::ComputeRect() const {
    const RectTransform* parent = ParentRect(_owner);
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    Vector2 size = Vector2::Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Changed() {
    _owner->MarkLayoutDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Stored even when equal (a -0 stays as given); only a real change is news.
    bool same = min == _anchorMin && max == _anchorMax;
    bool sameBits = SameBits(min, _anchorMin) && SameBits(max, _anchorMax);
    _anchorMin = min;
    _anchorMax = max;
    if (!sameBits) InvalidateWorld();
    if (!same) Changed();
}

void RectTransform::SetPivot(Vector2 p) {
    bool same = p == _pivot;
    bool sameBits = SameBits(p, _pivot);
    _pivot = p;
    if (!sameBits) InvalidateWorld();
    if (!same) Changed();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    bool same = s == _sizeDelta;
    bool sameBits = SameBits(s, _sizeDelta);
    _sizeDelta = s;
    if (!sameBits) InvalidateWorld();
    if (!same) Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    bool same = p == _anchoredPosition;
    bool sameBits = SameBits(p, _anchoredPosition);
    _anchoredPosition = p;
    if (!sameBits) InvalidateWorld();
    if (same) return;
    // No layout reads where a rectangle sits, only its parent's layout group would put it back; a knob
    // or a popup moving every frame costs no layout pass.
    const SceneObject* parent = _owner->parent();
    if (parent && parent->placesChildren()) {
        Changed();
    } else {
        SceneObject::NoteUiChange();
    }
}

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    SetAnchoredPosition({p.x, p.y});
    bool same = p.z == _localPosition.z;
    bool sameBits = SameBits(p.z, _localPosition.z);
    _localPosition.z = p.z;
    if (!sameBits) InvalidateWorld();
    if (!same) SceneObject::NoteUiChange();
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    Vector2 size = max - min;
    Vector2 at = min + Vector2::Scale(size, _pivot);
    bool same = size == _sizeDelta && at == _anchoredPosition;
    bool sameBits = SameBits(size, _sizeDelta) && SameBits(at, _anchoredPosition);
    _sizeDelta = size;
    _anchoredPosition = at;
    if (!sameBits) InvalidateWorld();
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
    Vector2 min = _anchorMin, max = _anchorMax, sizeDelta = _sizeDelta, at = _anchoredPosition;
    Axis(min, axis) = anchor;
    Axis(max, axis) = anchor;
    Axis(sizeDelta, axis) = size;
    float pivot = Axis(_pivot, axis);
    Axis(at, axis) = far ? -inset - size * (1 - pivot) : inset + size * pivot;
    // Layout groups place their children so on every pass; most passes move nothing.
    bool same = min == _anchorMin && max == _anchorMax && sizeDelta == _sizeDelta && at == _anchoredPosition;
    bool sameBits = SameBits(min, _anchorMin) && SameBits(max, _anchorMax) &&
                    SameBits(sizeDelta, _sizeDelta) && SameBits(at, _anchoredPosition);
    _anchorMin = min, _anchorMax = max, _sizeDelta = sizeDelta, _anchoredPosition = at;
    if (!sameBits) InvalidateWorld();
    if (!same) Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = ParentRect(_owner);
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    Vector2 stretch = Vector2::Scale(parentSize, _anchorMax - _anchorMin);
    Vector2 sizeDelta = _sizeDelta;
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
