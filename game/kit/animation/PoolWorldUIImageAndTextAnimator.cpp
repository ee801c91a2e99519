/*
 * Sets the label, if there is one, before the shared animation starts.
 */
#include "game/kit/animation/PoolWorldUIImageAndTextAnimator.h"

#include "engine/ui/Text.h"

namespace floe {

void PoolWorldUIImageAndTextAnimator::StartAnimation(const std::string& textContent) {
    // BeginAnimation checks this too, but only after the text would have changed.
    if (Animating()) return;
    if (Text()) Text()->SetText(textContent);
    BeginAnimation();
}

void PoolWorldUIImageAndTextAnimator::ReturnToPool() {
    ReturnTo(PoolType::WorldUIImageAndText);
}

}  // namespace floe
