#pragma once
// A tilt of a UI element: its world rotation turns the shortest way to the animation angles and back,
// then rests. With the defaults it leans 35 degrees about Z and back in 0.8 s.

#include "engine/core/Math.h"
#include "game/kit/animation/TimedTweenAnimator.h"

namespace engine {
class RectTransform;
}

namespace floe {

class UIRectTransformRotationAnimator final : public TimedTweenAnimator {
  public:
    struct Def : TimedTweenAnimator::Def {
        engine::Vector3 animationRotation{0, 0, 35};  // Euler degrees
    };
    UIRectTransformRotationAnimator() : UIRectTransformRotationAnimator(Def{}) {}
    explicit UIRectTransformRotationAnimator(const Def& def)
        : TimedTweenAnimator(def), _animationRotation(def.animationRotation) {}

    // World Euler angles on creation, each in [0, 360).
    engine::Vector3 SourceRotation() const { return _sourceRotation; }
    engine::Vector3 AnimationRotation() const { return _animationRotation; }

  protected:
    void Awake() override;
    bool HasTarget() const override { return _rectTransform != nullptr; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override { return 2 * Duration() + NextAnimationDelay(); }
    void AppendRest(engine::Sequence& sequence) override;

  private:
    engine::RectTransform* _rectTransform = nullptr;
    engine::Vector3 _sourceRotation{};
    engine::Vector3 _animationRotation;
};

}  // namespace floe
