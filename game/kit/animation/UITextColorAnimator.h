#pragma once
// The colour blink on the label of this object.

#include "game/kit/animation/GraphicColorAnimator.h"

namespace engine {
class Text;
}

namespace floe {

class UITextColorAnimator final : public GraphicColorAnimator {
  public:
    UITextColorAnimator() : UITextColorAnimator(Def{}) {}
    explicit UITextColorAnimator(const Def& def) : GraphicColorAnimator(def) {}

  protected:
    engine::Graphic* LookUpTarget() override;
    engine::Tween ColorTo(engine::Color color, float duration) override;

  private:
    engine::Text* _text = nullptr;
};

}  // namespace floe
