#pragma once
// Sizes its own rectangle to what the layout elements on its object ask for: a label to its text, a
// layout group to its children. A scroll view's content usually carries one so it grows with its items.

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class ContentSizeFitter final : public Component, public ILayoutSelfController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    struct Def {
        FitMode horizontalFit = FitMode::Unconstrained;
        FitMode verticalFit = FitMode::Unconstrained;
    };
    ContentSizeFitter() : ContentSizeFitter(Def{}) {}
    explicit ContentSizeFitter(const Def& def)
        : _horizontalFit(def.horizontalFit), _verticalFit(def.verticalFit) {}

    FitMode horizontalFit() const { return _horizontalFit; }
    FitMode verticalFit() const { return _verticalFit; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

  private:
    void Fit(int axis);

    FitMode _horizontalFit;
    FitMode _verticalFit;
};

}  // namespace engine
