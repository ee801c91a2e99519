/*
 * Builds the colour steps of the blink, with the colour read once in Awake as the one to return
 * to.
 */
#include "game/kit/animation/GraphicColorAnimator.h"

#include "engine/ui/Graphic.h"

namespace floe {

void GraphicColorAnimator::Awake() {
    _target = LookUpTarget();
    if (_target) _sourceColor = _target->color();
}

void GraphicColorAnimator::AppendCycle(engine::Sequence& sequence) {
    sequence.Append(ColorTo(_animationColor, Duration()).SetEase(Ease()))
        .Append(ColorTo(_sourceColor, Duration()).SetEase(Ease()));
}

void GraphicColorAnimator::AppendRest(engine::Sequence& sequence) {
    // Zero duration: the rest is a jump, not another fade.
    sequence.Append(ColorTo(_sourceColor, 0).SetEase(Ease()));
}

}  // namespace floe
