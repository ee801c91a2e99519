#pragma once
// Children in one row or one column, with spacing between them. Along the group's direction each child
// gets its preferred size (shrinking towards its minimum when the group is too small, and sharing out the
// room that is left by flexible size); across it, the group's inner size or the child's preferred size.
// Sizes are set only where the group controls them; otherwise children keep their own and are only placed.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    struct Def : LayoutGroup::Def {
        float spacing = 0;
        bool childControlWidth = true;
        bool childControlHeight = true;
        // Children share out free room as if each were flexible.
        bool childForceExpandWidth = true;
        bool childForceExpandHeight = true;
    };

    float spacing() const { return _spacing; }
    void SetSpacing(float spacing) {
        _spacing = spacing;
        MarkLayoutDirty();
    }
    bool childControlWidth() const { return _childControlWidth; }
    bool childControlHeight() const { return _childControlHeight; }
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }

  protected:
    HorizontalOrVerticalLayoutGroup(const Def& def, bool vertical);
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                       float& flexible) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

    bool _vertical;
    float _spacing;
    bool _childControlWidth;
    bool _childControlHeight;
    bool _childForceExpandWidth;
    bool _childForceExpandHeight;
};

}  // namespace engine
