#pragma once
// The punch on a world object's own transform.

#include "game/kit/animation/PunchScaleAnimator.h"

namespace floe {

class TransformPunchScaleAnimator final : public PunchScaleAnimator {
  public:
    TransformPunchScaleAnimator() : TransformPunchScaleAnimator(Def{}) {}
    explicit TransformPunchScaleAnimator(const Def& def) : PunchScaleAnimator(def) {}

  protected:
    engine::Transform* LookUpTarget() override;

  private:
    engine::Transform* _transform = nullptr;
};

}  // namespace floe
