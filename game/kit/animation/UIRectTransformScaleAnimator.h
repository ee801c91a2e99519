#pragma once
// The scale pulse on a UI element's rectangle (menu buttons, HUD icons, tutorial pictures).

#include "game/kit/animation/ScalePulseAnimator.h"

namespace engine {
class RectTransform;
}

namespace floe {

class UIRectTransformScaleAnimator final : public ScalePulseAnimator {
  public:
    UIRectTransformScaleAnimator() : UIRectTransformScaleAnimator(Def{}) {}
    explicit UIRectTransformScaleAnimator(const Def& def) : ScalePulseAnimator(def) {}

  protected:
    engine::Transform* LookUpTarget() override;

  private:
    engine::RectTransform* _rectTransform = nullptr;
};

}  // namespace floe
