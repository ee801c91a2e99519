#include "animation/UIImageColorAnimator.h"

#include "animation/GraphicTweens.h"
#include "engine/ui/Image.h"

namespace floe {

engine::Graphic* UIImageColorAnimator::LookUpTarget() {
    _image = GetComponent<engine::Image>();
    return _image;
}

engine::Tween UIImageColorAnimator::ColorTo(engine::Color color, float duration) {
    return DOColor(*_image, color, duration);
}

}  // namespace floe
