#pragma once
// The scale pulse: the local scale swells to the animation scale (x and y; z stays) and back, one tween
// each way, then rests. With the defaults the element grows by 4 % and back in 0.8 s and rests 1 s.
// Members differ only in where the transform comes from.

#include "engine/core/Math.h"
#include "game/kit/animation/TimedTweenAnimator.h"

namespace engine {
class Transform;
}

namespace floe {

class ScalePulseAnimator : public TimedTweenAnimator {
  public:
    struct Def : TimedTweenAnimator::Def {
        engine::Vector2 animationScale{1.04f, 1.04f};
    };

    engine::Vector3 SourceScale() const { return _sourceScale; }
    engine::Vector2 AnimationScale() const { return _animationScale; }

  protected:
    explicit ScalePulseAnimator(const Def& def)
        : TimedTweenAnimator(def), _animationScale(def.animationScale) {}

    // The member's target, looked up on creation.
    virtual engine::Transform* LookUpTarget() = 0;

    void Awake() override;
    bool HasTarget() const override { return _target != nullptr; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override { return 2 * Duration() + NextAnimationDelay(); }
    void AppendRest(engine::Sequence& sequence) override;

  private:
    engine::Transform* _target = nullptr;
    engine::Vector3 _sourceScale{1, 1, 1};
    engine::Vector2 _animationScale;
};

}  // namespace floe
