/*
 * Declares a timed animator that moves sizeDelta between a configured size and the one found in
 * Awake, with equal time for each way.
 */
#pragma once
// A UI element that breathes in size: its layout size goes to the animation size and back, then rests.

#include "engine/core/Math.h"
#include "game/kit/animation/TimedTweenAnimator.h"

namespace engine {
class RectTransform;
}

namespace floe {

class UIRectTransformSizeDeltaAnimator final : public TimedTweenAnimator {
  public:
    struct Def : TimedTweenAnimator::Def {
        // The target sizeDelta itself, not an offset added to the source size.
        engine::Vector2 animationSizeDelta{0, 0};  // canvas units
    };
    UIRectTransformSizeDeltaAnimator() : UIRectTransformSizeDeltaAnimator(Def{}) {}
    explicit UIRectTransformSizeDeltaAnimator(const Def& def)
        : TimedTweenAnimator(def), _animationSizeDelta(def.animationSizeDelta) {}

    // Zero until Awake has read the rectangle.
    engine::Vector2 SourceSizeDelta() const { return _sourceSizeDelta; }
    engine::Vector2 AnimationSizeDelta() const { return _animationSizeDelta; }

  protected:
    void Awake() override;
    bool HasTarget() const override { return _rectTransform != nullptr; }
    void AppendCycle(engine::Sequence& sequence) override;
    // Two ways plus the pause: a Duration of 0.5 and a delay of 1 give 2 s.
    float CycleLength() const override { return 2 * Duration() + NextAnimationDelay(); }
    void AppendRest(engine::Sequence& sequence) override;

  private:
    // Null when there is no rectangle; the append methods dereference it, so they need HasTarget
    // to be true.
    engine::RectTransform* _rectTransform = nullptr;
    engine::Vector2 _sourceSizeDelta{};
    engine::Vector2 _animationSizeDelta;
};

}  // namespace floe
