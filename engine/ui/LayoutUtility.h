#pragma once
// The sizes an object's layout elements ask for, along an axis (0 width, 1 height), in canvas units.

namespace engine {

class RectTransform;

class LayoutUtility {
  public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // At least the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // Whether the object is left out of its parent's layout group.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
