#pragma once
// A rectangle laid out inside its parent's rectangle by anchors, pivot, size delta and anchored position,
// the way UI layouts work in most engines. The anchored position is the stored value; the local position
// follows from it, so a child anchored to its parent's top edge stays there when the parent is resized.

#include "engine/core/Transform.h"

namespace engine {

class RectTransform final : public Transform {
  public:
    explicit RectTransform(SceneObject* owner) : Transform(owner, true) {}

    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 a) { SetAnchors(a, _anchorMax); }
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 a) { SetAnchors(_anchorMin, a); }
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 p);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 s);
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 p);
    Vector3 anchoredPosition3D() const {
        return {_anchoredPosition.x, _anchoredPosition.y, _localPosition.z};
    }
    void SetAnchoredPosition3D(Vector3 p);
    void SetOffsets(Vector2 min, Vector2 max);
    enum class Edge { Left, Right, Top, Bottom };
    // Anchors this axis to one edge of the parent and places the rectangle `inset` from it with `size`
    // (layout groups place their children so).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Gives the rectangle `size` along an axis (0 x, 1 y) whatever its anchors stretch.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the parent completely (anchors 0..1, no offsets).
    void Stretch() { SetAnchors({0, 0}, {1, 1}), SetOffsets({0, 0}, {0, 0}); }

    // The rectangle in this object's own local space (pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Whether a world-space point (screen pixels on a screen canvas) lies inside the rectangle.
    bool ContainsWorldPoint(Vector2 p) const;

    // Used by Transform::localPosition.
    Vector2 AnchorReferencePoint() const;

  private:
    friend class Transform;
    // Every setter ends here when a value really changed: the layout above must run again.
    void Changed();
    // The rectangle from the anchors, pivot and size delta inside the parent's kept rectangle.
    Rect ComputeRect() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchoredPosition{};
};

}  // namespace engine
