#pragma once
// The timing most tween animators share: an ease, a start delay, the length of one tween and a pause
// between cycles. Defaults are those of the scale pulse; members with other defaults set them in their
// own Def.

#include <optional>

#include "engine/tween/Ease.h"
#include "game/kit/animation/TweenAnimator.h"

namespace floe {

class TimedTweenAnimator : public TweenAnimator {
  public:
    struct Def : TweenAnimator::Def {
        engine::Ease ease = engine::Ease::OutSine;
        float startDelay = 0;          // seconds before the first cycle
        float duration = 0.4f;         // seconds of one tween
        float nextAnimationDelay = 1;  // seconds of rest after a cycle's tweens
    };

    engine::Ease Ease() const { return _ease; }
    float StartDelay() const { return _startDelay; }
    float Duration() const { return _duration; }
    float NextAnimationDelay() const { return _nextAnimationDelay; }

  protected:
    explicit TimedTweenAnimator(const Def& def)
        : TweenAnimator(def),
          _ease(def.ease),
          _startDelay(def.startDelay),
          _duration(def.duration),
          _nextAnimationDelay(def.nextAnimationDelay) {}

    std::optional<float> FirstCycleDelay() const override { return _startDelay; }

  private:
    engine::Ease _ease;
    float _startDelay;
    float _duration;
    float _nextAnimationDelay;
};

}  // namespace floe
