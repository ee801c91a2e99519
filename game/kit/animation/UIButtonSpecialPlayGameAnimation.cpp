/*
 * Aims the inherited scale pulse at this object's own rectangle and, if the flag is set, restarts
 * it on each enable.
 */
#include "game/kit/animation/UIButtonSpecialPlayGameAnimation.h"

#include "engine/core/RectTransform.h"

namespace floe {

engine::Transform* UIButtonSpecialPlayGameAnimation::LookUpTarget() {
    _rectTransform = rectTransform();
    return _rectTransform;
}

void UIButtonSpecialPlayGameAnimation::OnEnable() {
    if (!_animateOnEnable) return;
    StopAnimation();
    StartAnimation();
}

}  // namespace floe
