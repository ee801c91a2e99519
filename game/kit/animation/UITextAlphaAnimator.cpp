/*
 * Runs two equal fades per cycle, to the animation alpha and back to the one Awake read.
 */
#include "game/kit/animation/UITextAlphaAnimator.h"

#include "engine/ui/Text.h"
#include "game/kit/animation/GraphicTweens.h"

namespace floe {

void UITextAlphaAnimator::Awake() {
    _text = GetComponent<engine::Text>();
    // Kept so that a label that starts at 0.8 returns to 0.8, not to full opacity.
    if (_text) _sourceAlpha = _text->color().a;
}

void UITextAlphaAnimator::AppendCycle(engine::Sequence& sequence) {
    sequence.Append(DOFade(*_text, _animationAlpha, Duration()).SetEase(Ease()))
        .Append(DOFade(*_text, _sourceAlpha, Duration()).SetEase(Ease()));
}

void UITextAlphaAnimator::AppendRest(engine::Sequence& sequence) {
    sequence.Append(DOFade(*_text, _sourceAlpha, 0).SetEase(Ease()));
}

}  // namespace floe
