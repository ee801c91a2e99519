#pragma once
// A double beat on a UI element: the local scale goes to a first scale and back, then to a second scale
// and back, with one ease over the whole beat, then rests. With the defaults a beat lasts 0.8 s and
// starts again every 1.65 s.

#include <optional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "game/kit/animation/TweenAnimator.h"

namespace engine {
class RectTransform;
}

namespace floe {

class UIRectTransformDoubleScaleAnimator final : public TweenAnimator {
  public:
    struct Def : TweenAnimator::Def {
        engine::Vector3 animationFirstScale{1.04f, 1.04f, 1.04f};
        engine::Vector3 animationSecondScale{1.08f, 1.08f, 1.08f};
        engine::Ease ease = engine::Ease::OutSine;  // eases the beat as a whole
        float startDelay = 0;                       // seconds
        float firstScaleDuration = 0.2f;            // seconds of each way of the first scale
        float secondScaleDuration = 0.2f;           // seconds of each way of the second scale
        float nextAnimationDelay = 0.8f;            // seconds of rest after a beat
    };
    UIRectTransformDoubleScaleAnimator() : UIRectTransformDoubleScaleAnimator(Def{}) {}
    explicit UIRectTransformDoubleScaleAnimator(const Def& def);

    engine::Vector3 SourceScale() const { return _sourceScale; }
    engine::Vector3 AnimationFirstScale() const { return _animationFirstScale; }
    engine::Vector3 AnimationSecondScale() const { return _animationSecondScale; }
    engine::Ease Ease() const { return _ease; }
    float StartDelay() const { return _startDelay; }
    float FirstScaleDuration() const { return _firstScaleDuration; }
    float SecondScaleDuration() const { return _secondScaleDuration; }
    float NextAnimationDelay() const { return _nextAnimationDelay; }

  protected:
    void Awake() override;
    bool HasTarget() const override { return _rectTransform != nullptr; }
    std::optional<float> FirstCycleDelay() const override { return _startDelay; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override;
    void AppendRest(engine::Sequence& sequence) override;

  private:
    engine::RectTransform* _rectTransform = nullptr;
    engine::Vector3 _sourceScale{1, 1, 1};
    engine::Vector3 _animationFirstScale;
    engine::Vector3 _animationSecondScale;
    engine::Ease _ease;
    float _startDelay;
    float _firstScaleDuration;
    float _secondScaleDuration;
    float _nextAnimationDelay;
};

}  // namespace floe
