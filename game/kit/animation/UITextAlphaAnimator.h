#pragma once
// A label that fades: its alpha goes to the animation alpha and back, then rests; its colour stays.

#include "game/kit/animation/TimedTweenAnimator.h"

namespace engine {
class Text;
}

namespace floe {

class UITextAlphaAnimator final : public TimedTweenAnimator {
  public:
    struct Def : TimedTweenAnimator::Def {
        float animationAlpha = 0.5f;
    };
    UITextAlphaAnimator() : UITextAlphaAnimator(Def{}) {}
    explicit UITextAlphaAnimator(const Def& def)
        : TimedTweenAnimator(def), _animationAlpha(def.animationAlpha) {}

    float SourceAlpha() const { return _sourceAlpha; }
    float AnimationAlpha() const { return _animationAlpha; }

  protected:
    void Awake() override;
    bool HasTarget() const override { return _text != nullptr; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override { return 2 * Duration() + NextAnimationDelay(); }
    void AppendRest(engine::Sequence& sequence) override;

  private:
    engine::Text* _text = nullptr;
    float _sourceAlpha = 1;
    float _animationAlpha;
};

}  // namespace floe
