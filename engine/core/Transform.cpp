#include "engine/core/Transform.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

RectTransform* Transform::AsRect() {
    return isRect_ ? static_cast<RectTransform*>(this) : nullptr;
}
const RectTransform* Transform::AsRect() const {
    return isRect_ ? static_cast<const RectTransform*>(this) : nullptr;
}

void Transform::NoteMoved() const {
    if (isRect_) {
        SceneObject::NoteUiChange();
        return;
    }
    SceneObject* p = owner_->parent();
    if (p && p->rectTransform()) SceneObject::NoteUiChange();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Stored even when equal, so that a -0 is kept as given; only a real change is news.
    bool same = q == localRotation_;
    localRotation_ = q;
    if (!same) NoteMoved();
}

void Transform::SetLocalScale(Vector3 s) {
    bool same = s == localScale_;
    localScale_ = s;
    if (!same) NoteMoved();
}

Vector3 Transform::localPosition() const {
    if (!isRect_) return localPosition_;
    const auto* rt = static_cast<const RectTransform*>(this);
    Vector2 p = rt->AnchorReferencePoint() + rt->anchoredPosition();
    return {p.x, p.y, localPosition_.z};
}

void Transform::SetLocalPosition(Vector3 p) {
    if (!isRect_) {
        bool same = p == localPosition_;
        localPosition_ = p;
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
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* p = parent();
    SetLocalRotation(p ? (p->rotation().Inverse() * worldRotation).Normalized() : worldRotation);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // World = parent's world applied to (T * R * S) of this transform.
    Vector3 own = localPosition() + localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* p = parent();
    return p ? p->TransformPoint(own) : own;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = localRotation_.Inverse() * (inParent - localPosition());
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

}  // namespace engine
