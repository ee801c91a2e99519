#pragma once
// The colour blink on the picture of this object.

#include "game/kit/animation/GraphicColorAnimator.h"

namespace engine {
class Image;
}

namespace floe {

class UIImageColorAnimator final : public GraphicColorAnimator {
  public:
    UIImageColorAnimator() : UIImageColorAnimator(Def{}) {}
    explicit UIImageColorAnimator(const Def& def) : GraphicColorAnimator(def) {}

  protected:
    engine::Graphic* LookUpTarget() override;
    engine::Tween ColorTo(engine::Color color, float duration) override;

  private:
    engine::Image* _image = nullptr;
};

}  // namespace floe
