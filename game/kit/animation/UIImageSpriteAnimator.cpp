/*
 * Swaps sprites from the completion callbacks of tweens that head for the colour read in Awake, so
 * the tweens serve as timers.
 */
#include "game/kit/animation/UIImageSpriteAnimator.h"

#include "engine/ui/Image.h"
#include "game/kit/animation/GraphicTweens.h"

namespace floe {

namespace {
// The rest step is a short colour tween rather than none, so its completion puts the picture back.
constexpr float kRestSeconds = 0.01f;
}  // namespace

void UIImageSpriteAnimator::Awake() {
    _image = GetComponent<engine::Image>();
    // Without an image HasTarget stays false; the append methods use _image unchecked.
    if (!_image) return;
    _sourceColor = _image->color();
    _sourceSprite = _image->sprite();
}

void UIImageSpriteAnimator::ShowAnimationSprite() {
    _image->SetSprite(_animationSprite);
}

void UIImageSpriteAnimator::ShowSourceSprite() {
    _image->SetSprite(_sourceSprite);
}

void UIImageSpriteAnimator::AppendCycle(engine::Sequence& sequence) {
    // Each swap comes at the end of its tween: with a Duration of 0.4 the source sprite stays up
    // to 0.4 s, the animation sprite shows until 0.8 s, then the source returns.
    sequence
        .Append(DOColor(*_image, _sourceColor, Duration()).SetEase(Ease()).OnComplete([this] {
            ShowAnimationSprite();
        }))
        .Append(DOColor(*_image, _sourceColor, Duration()).SetEase(Ease()).OnComplete([this] {
            ShowSourceSprite();
        }));
}

void UIImageSpriteAnimator::AppendRest(engine::Sequence& sequence) {
    sequence.Append(DOColor(*_image, _sourceColor, kRestSeconds).SetEase(Ease()).OnComplete([this] {
        ShowSourceSprite();
    }));
}

}  // namespace floe
