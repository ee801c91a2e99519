#include "engine/ui/LayoutGroup.h"

#include "engine/ui/LayoutUtility.h"

namespace engine {

void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    for (SceneObject* child : sceneObject()->children()) {
        RectTransform* rt = child->rectTransform();
        if (!rt || !child->activeInHierarchy() || child->isDestroyed() || LayoutUtility::IgnoresLayout(*rt))
            continue;
        _rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(_childAlignment) : VerticalFractionFromTop(_childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.horizontal() : _padding.vertical());
    Vector2 size = rectTransform()->rect().size();
    float available = axis == 0 ? size.x : size.y;
    float surplus = available - required;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos) const {
    Vector2 sd = rect.sizeDelta();
    SetChildAlongAxis(rect, axis, pos, axis == 0 ? sd.x : sd.y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) const {
    rect.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                       size);
}

}  // namespace engine
