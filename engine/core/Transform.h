#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the world values they give.
// World values are worked out on demand by walking up the parents: hierarchies here are shallow.

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class RectTransform;

class Transform {
  public:
    explicit Transform(SceneObject* owner) : _owner(owner) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* sceneObject() const { return _owner; }
    Transform* parent() const;
    bool isRect() const { return _isRect; }
    RectTransform* AsRect();
    const RectTransform* AsRect() const;

    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }
    void Rotate(Vector3 eulerDeg) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDeg)); }

  protected:
    // A move of a rectangle, or of a plain object inside a UI tree, may change what pointers hit.
    void NoteMoved() const;

    Transform(SceneObject* owner, bool isRect) : _owner(owner), _isRect(isRect) {}
    SceneObject* _owner;
    bool _isRect = false;
    Vector3 _localPosition{};  // for a RectTransform only z is used; x and y come from the anchors
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
};

}  // namespace engine
