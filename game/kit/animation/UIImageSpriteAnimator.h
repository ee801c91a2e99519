#pragma once
// A picture that flips between two pictures (an eye that blinks, a hand that taps): it shows the
// animation picture for one tween's length and its own picture for the next, then rests. Two colour
// tweens that hold the image's own colour time the swaps.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/kit/animation/TimedTweenAnimator.h"

namespace engine {
class Image;
}

namespace floe {

class UIImageSpriteAnimator final : public TimedTweenAnimator {
  public:
    struct Def : TimedTweenAnimator::Def {
        engine::SpritePtr animationSprite;
    };
    UIImageSpriteAnimator() : UIImageSpriteAnimator(Def{}) {}
    explicit UIImageSpriteAnimator(const Def& def)
        : TimedTweenAnimator(def), _animationSprite(def.animationSprite) {}

    engine::Color SourceColor() const { return _sourceColor; }
    const engine::SpritePtr& SourceSprite() const { return _sourceSprite; }
    const engine::SpritePtr& AnimationSprite() const { return _animationSprite; }

  protected:
    void Awake() override;
    bool HasTarget() const override { return _image != nullptr; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override { return 2 * Duration() + NextAnimationDelay(); }
    void AppendRest(engine::Sequence& sequence) override;

  private:
    void ShowAnimationSprite();
    void ShowSourceSprite();

    engine::Image* _image = nullptr;
    engine::Color _sourceColor = engine::Color::White();
    engine::SpritePtr _sourceSprite;
    engine::SpritePtr _animationSprite;
};

}  // namespace floe
