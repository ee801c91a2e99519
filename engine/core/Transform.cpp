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
    _localRotation = q;
    if (!same) NoteMoved();
}

void Transform::SetLocalScale(Vector3 s) {
    bool same = s == _localScale;
    _localScale = s;
    if (!same) NoteMoved();
}

Vector3 Transform::localPosition() const {
    if (!_isRect) return _localPosition;
    const auto* rt = static_cast<const RectTransform*>(this);
    Vector2 p = rt->AnchorReferencePoint() + rt->anchoredPosition();
    return {p.x, p.y, _localPosition.z};
}

void Transform::SetLocalPosition(Vector3 p) {
    if (!_isRect) {
        bool same = p == _localPosition;
        _localPosition = p;
        if (!same) NoteMoved();
        return;
    }
    auto* rt = static_cast<RectTransform*>(this);
    Vector2 at = Vector2{p.x, p.y} - rt->AnchorReferencePoint();
    rt->SetAnchoredPosition3D({at.x, at.y, p.z});
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* p = parent();
    SetLocalRotation(p ? (p->rotation().Inverse() * worldRotation).Normalized() : worldRotation);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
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
