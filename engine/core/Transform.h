#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the world values they give.
// World position, rotation and scale are kept once worked out: setting a local value or the parent marks
// this transform and everything below it, and only a marked transform works its values out again, from
// its parent's kept ones, by the same arithmetic as walking up the chain (so the answers are the same to
// the bit). Physics and the UI's ray casts read these many times a frame while most of the tree stands.

#include <cstdint>
#include <cstring>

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

    // Moves on whenever the world values may have changed (this transform's or a parent's were set), so
    // that a reader such as physics can tell "nothing moved" without reading them. Never 0.
    uint64_t worldVersion() const { return _worldVersion; }
    // The kept world values are stale for this transform and everything below it (a new parent, a
    // changed rectangle). The setters call it themselves.
    void InvalidateWorld();

    // Working room for the UI's ray casts: the world bounds of what can be hit in this object's subtree,
    // kept until something in the subtree moves or changes what it can hit (InvalidateHitBounds, called up
    // the parents by every world change below). Filled and read only by the UI.
    bool hitBoundsValid() const { return _hitBoundsValid; }
    Rect hitBounds() const { return _hitBounds; }
    void SetHitBounds(Rect bounds) const {
        _hitBounds = bounds;
        _hitBoundsValid = true;
    }
    // This object's and its parents' hit bounds are stale.
    void InvalidateHitBounds() const;

  protected:
    // Equal values may still differ in the sign of a zero, which later arithmetic can tell apart
    // (atan2): the kept values follow every stored bit.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // A move of a rectangle, or of a plain object inside a UI tree, may change what pointers hit.
    void NoteMoved() const;
    // Works the kept local and world values out again when marked.
    void Refresh() const {
        if (_worldDirty) Recompute();
    }

    Transform(SceneObject* owner, bool isRect) : _owner(owner), _isRect(isRect) {}
    SceneObject* _owner;
    bool _isRect = false;
    Vector3 _localPosition{};  // for a RectTransform only z is used; x and y come from the anchors
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};

  private:
    void Recompute() const;
    void MarkWorldDirty();

    uint64_t _worldVersion = 1;
    // Kept values, valid while not _worldDirty. A new transform has none yet.
    mutable bool _worldDirty = true;
    mutable Rect _rect{};  // a RectTransform's rectangle in its own space
    mutable Vector3 _cachedLocalPosition{};
    mutable Vector3 _worldPosition{};
    mutable Quaternion _worldRotation{};
    mutable Vector3 _worldScale{1, 1, 1};
    mutable bool _hitBoundsValid = false;
    mutable Rect _hitBounds{};

    friend class RectTransform;
};

}  // namespace engine
