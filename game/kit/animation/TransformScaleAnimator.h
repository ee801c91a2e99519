#pragma once
// The scale pulse on a world object's own transform (sprites in the arena).

#include "game/kit/animation/ScalePulseAnimator.h"

namespace floe {

class TransformScaleAnimator final : public ScalePulseAnimator {
  public:
    TransformScaleAnimator() : TransformScaleAnimator(Def{}) {}
    explicit TransformScaleAnimator(const Def& def) : ScalePulseAnimator(def) {}

  protected:
    engine::Transform* LookUpTarget() override;
};

}  // namespace floe
