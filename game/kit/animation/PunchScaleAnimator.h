#pragma once
// The punch: the local scale is pushed by the punch vector and springs back to where it was within one
// tween (vibrato: how often it swings; elasticity 0 to 1: how far past the start it swings back), then
// rests. The player's heart and ammo icons punch this way when they change. Members differ only in where
// the transform comes from.

#include "engine/core/Math.h"
#include "game/kit/animation/TimedTweenAnimator.h"

namespace engine {
class Transform;
}

namespace floe {

class PunchScaleAnimator : public TimedTweenAnimator {
  public:
    struct Def : TimedTweenAnimator::Def {
        engine::Vector3 animationPunchScale{0.05f, 0.05f, 0.05f};
        int32_t animationVibrato = 8;
        float animationElasticity = 1;
    };

    engine::Vector3 SourceScale() const { return _sourceScale; }
    engine::Vector3 AnimationPunchScale() const { return _animationPunchScale; }
    int32_t AnimationVibrato() const { return _animationVibrato; }
    float AnimationElasticity() const { return _animationElasticity; }

  protected:
    explicit PunchScaleAnimator(const Def& def)
        : TimedTweenAnimator(def),
          _animationPunchScale(def.animationPunchScale),
          _animationVibrato(def.animationVibrato),
          _animationElasticity(def.animationElasticity) {}

    // The member's target, looked up on creation.
    virtual engine::Transform* LookUpTarget() = 0;

    void Awake() override;
    bool HasTarget() const override { return _target != nullptr; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override;
    void AppendRest(engine::Sequence& sequence) override;

  private:
    engine::Transform* _target = nullptr;
    engine::Vector3 _sourceScale{1, 1, 1};
    engine::Vector3 _animationPunchScale;
    int32_t _animationVibrato;
    float _animationElasticity;
};

}  // namespace floe
