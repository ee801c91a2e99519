#pragma once
// The punch on a UI element's rectangle (the HUD's heart and ammo icons).

#include "game/kit/animation/PunchScaleAnimator.h"

namespace engine {
class RectTransform;
}

namespace floe {

class UIRectTransformPunchScaleAnimator final : public PunchScaleAnimator {
  public:
    UIRectTransformPunchScaleAnimator() : UIRectTransformPunchScaleAnimator(Def{}) {}
    explicit UIRectTransformPunchScaleAnimator(const Def& def) : PunchScaleAnimator(def) {}

  protected:
    engine::Transform* LookUpTarget() override;

  private:
    engine::RectTransform* _rectTransform = nullptr;
};

}  // namespace floe
