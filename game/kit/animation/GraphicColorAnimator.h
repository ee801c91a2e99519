#pragma once
// A colour blink: the colour of a picture or label goes to the animation colour and back, then rests.
// With the defaults it flushes red and back in 0.8 s. Members differ only in which graphic they tint.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/kit/animation/TimedTweenAnimator.h"
#include "game/kit/util/ColorExtension.h"

namespace engine {
class Graphic;
}

namespace floe {

class GraphicColorAnimator : public TimedTweenAnimator {
  public:
    struct Def : TimedTweenAnimator::Def {
        engine::Color animationColor = ColorExtension::Red;
    };

    engine::Color SourceColor() const { return _sourceColor; }
    engine::Color AnimationColor() const { return _animationColor; }

  protected:
    explicit GraphicColorAnimator(const Def& def)
        : TimedTweenAnimator(def), _animationColor(def.animationColor) {}

    // The member's graphic, looked up on creation.
    virtual engine::Graphic* LookUpTarget() = 0;
    // A tween of that graphic's colour.
    virtual engine::Tween ColorTo(engine::Color color, float duration) = 0;

    void Awake() override;
    bool HasTarget() const override { return _target != nullptr; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override { return 2 * Duration() + NextAnimationDelay(); }
    void AppendRest(engine::Sequence& sequence) override;

  private:
    engine::Graphic* _target = nullptr;
    engine::Color _sourceColor = engine::Color::White();
    engine::Color _animationColor;
};

}  // namespace floe
