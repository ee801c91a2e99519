#pragma once
// The shared part of layout groups: padding inside the group's rectangle, where the children sit when
// they do not fill it, the list of children taking part, and the sizes the group asks for itself.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Space kept free inside a rectangle's edges, canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
  public:
    struct Def {
        RectOffset padding;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
    };

    const RectOffset& padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) {
        _padding = padding;
        MarkLayoutDirty();
    }
    TextAnchor childAlignment() const { return _childAlignment; }

    bool placesChildren() const override { return true; }
    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

  protected:
    explicit LayoutGroup(const Def& def) : _padding(def.padding), _childAlignment(def.childAlignment) {}

    // Active children with a rectangle that do not ignore layout, in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // 0, 0.5 or 1 along the axis (measured from the left, or down from the top).
    float GetAlignmentOnAxis(int axis) const;
    // Where content of that size (without padding) starts, from the left or top edge.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform& rect, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) const;

  private:
    RectOffset _padding;
    TextAnchor _childAlignment;
    std::vector<RectTransform*> _rectChildren;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

}  // namespace engine
