/*
 * Gives the inherited colour blink its target, the Image on the same object, and builds the tweens
 * that recolour it.
 */
#include "game/kit/animation/UIImageColorAnimator.h"

#include "engine/ui/Image.h"
#include "game/kit/animation/GraphicTweens.h"

namespace floe {

engine::Graphic* UIImageColorAnimator::LookUpTarget() {
    _image = GetComponent<engine::Image>();
    return _image;
}

engine::Tween UIImageColorAnimator::ColorTo(engine::Color color, float duration) {
    return DOColor(*_image, color, duration);
}

}  // namespace floe
