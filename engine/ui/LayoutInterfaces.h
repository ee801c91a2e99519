#pragma once
// How components take part in automatic layout. Layout elements report the sizes they want (a label its
// text's size, a layout group its children's); layout controllers set sizes and places (a layout group its
// children's, a size fitter its own). The canvas runs the passes each frame: widths first, children
// before parents for the sizes and parents before children for the placing, then heights the same way,
// so a label's height can follow the width it was given.

namespace engine {

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // Canvas units; a negative value means "no opinion".
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Where several elements on one object answer, the highest priority wins (a LayoutElement's 1 over
    // a label's 0).
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rectangle; it runs before the controllers of the children.
class ILayoutSelfController : public ILayoutController {};

// An object whose component answers true is left out of its parent's layout group.
class ILayoutIgnorer {
  public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
