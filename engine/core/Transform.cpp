#include "engine/core/Transform.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = _owner->parent();
    return p ? &p->transform() : nullptr;
}

RectTransform* Transform::AsRect() {
    return _isRect ? static_cast<RectTransform*>(this) : nullptr;
}
const RectTransform* Transform::AsRect() const {
    return _isRect ? static_cast<const RectTransform*>(this) : nullptr;
}

void Transform::InvalidateWorld() {
    MarkWorldDirty();
    InvalidateHitBounds();
}

void Transform::MarkWorldDirty() {
    ++_worldVersion;
    _worldDirty = true;
    _hitBoundsValid = false;
    // A marked transform's children are marked too, and their hit bounds went with them: the walk stops
    // there. (Hit bounds are only kept while every transform they read is unmarked.)
    for (SceneObject* c : _owner->children()) {
        Transform& t = c->transform();
        if (!t._worldDirty || t._hitBoundsValid) t.MarkWorldDirty();
    }
}

void Transform::InvalidateHitBounds() const {
    // All the way up, not stopping at a stale one: a parent's bounds may have been kept when a child's
    // were not yet worked out.
    for (const Transform* t = this; t; t = t->parent())
        t->_hitBoundsValid = false;
}

void Transform::Recompute() const {
    // The same arithmetic, in the same order, as walking up the parents for every query, so that kept
    // answers equal the walked ones exactly.
    if (_isRect) {
        const auto* rt = static_cast<const RectTransform*>(this);
        _rect = rt->ComputeRect();
        Vector2 p = rt->AnchorReferencePoint() + rt->anchoredPosition();
        _cachedLocalPosition = {p.x, p.y, _localPosition.z};
    } else {
        _cachedLocalPosition = _localPosition;
    }
    if (const Transform* p = parent()) {
        _worldPosition = p->TransformPoint(_cachedLocalPosition);
        _worldRotation = p->rotation() * _localRotation;
        _worldScale = Vector3::Scale(p->lossyScale(), _localScale);
    } else {
        _worldPosition = _cachedLocalPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

void Transform::NoteMoved() const {
    if (_isRect) {
        SceneObject::NoteUiChange();
        return;
    }
    SceneObject* p = _owner->parent();
    if (p && p->rectTransform()) SceneObject::NoteUiChange();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Stored even when equal, so that a -0 is kept as given; only a real change is news.
    bool same = q == _localRotation;
    bool sameBits = SameBits(q, _localRotation);
    _localRotation = q;
    if (!sameBits) InvalidateWorld();
    if (!same) NoteMoved();
}

void Transform::SetLocalScale(Vector3 s) {
    bool same = s == _localScale;
    bool sameBits = SameBits(s, _localScale);
    _localScale = s;
    if (!sameBits) InvalidateWorld();
    if (!same) NoteMoved();
}

Vector3 Transform::localPosition() const {
    if (!_isRect) return _localPosition;
    Refresh();
    return _cachedLocalPosition;
}

void Transform::SetLocalPosition(Vector3 p) {
    if (!_isRect) {
        bool same = p == _localPosition;
        bool sameBits = SameBits(p, _localPosition);
        _localPosition = p;
        if (!sameBits) InvalidateWorld();
        if (!same) NoteMoved();
        return;
    }
    auto* rt = static_cast<RectTransform*>(this);
    Vector2 at = Vector2{p.x, p.y} - rt->AnchorReferencePoint();
    rt->SetAnchoredPosition3D({at.x, at.y, p.z});
}

Vector3 Transform::position() const {
    Refresh();
    return _worldPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const {
    Refresh();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* p = parent();
    SetLocalRotation(p ? (p->rotation().Inverse() * worldRotation).Normalized() : worldRotation);
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return _worldScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // World = parent's world applied to (T * R * S) of this transform.
    Vector3 own = localPosition() + _localRotation * Vector3::Scale(_localScale, local);
    const Transform* p = parent();
    return p ? p->TransformPoint(own) : own;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = _localRotation.Inverse() * (inParent - localPosition());
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(v.x, _localScale.x), safeDiv(v.y, _localScale.y), safeDiv(v.z, _localScale.z)};
}

}  // namespace engine
