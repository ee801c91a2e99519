#pragma once
// The play button's breathing: the scale pulse of UIRectTransformScaleAnimator, which with
// animateOnEnable starts again from the rest scale, full start delay included, every time the button
// becomes visible (hiding a screen ends the loop but leaves it counted as running, so it would not
// resume by itself).

#include "game/kit/animation/ScalePulseAnimator.h"

namespace engine {
class RectTransform;
}

namespace floe {

class UIButtonSpecialPlayGameAnimation final : public ScalePulseAnimator {
  public:
    struct Def : ScalePulseAnimator::Def {
        bool animateOnEnable = false;
    };
    UIButtonSpecialPlayGameAnimation() : UIButtonSpecialPlayGameAnimation(Def{}) {}
    explicit UIButtonSpecialPlayGameAnimation(const Def& def)
        : ScalePulseAnimator(def), _animateOnEnable(def.animateOnEnable) {}

    bool AnimateOnEnable() const { return _animateOnEnable; }

  protected:
    engine::Transform* LookUpTarget() override;
    void OnEnable() override;

  private:
    engine::RectTransform* _rectTransform = nullptr;
    bool _animateOnEnable;
};

}  // namespace floe
