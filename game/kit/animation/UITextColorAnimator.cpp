/*
 * Gives the inherited colour blink its target, the Text on the same object, and builds the tweens
 * that recolour it.
 */
#include "game/kit/animation/UITextColorAnimator.h"

#include "engine/ui/Text.h"
#include "game/kit/animation/GraphicTweens.h"

namespace floe {

engine::Graphic* UITextColorAnimator::LookUpTarget() {
    _text = GetComponent<engine::Text>();
    return _text;
}

engine::Tween UITextColorAnimator::ColorTo(engine::Color color, float duration) {
    return DOColor(*_text, color, duration);
}

}  // namespace floe
