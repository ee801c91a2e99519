#pragma once
// Tweens of the colour, alpha and fill of pictures and labels, in one call, the way TweenShortcuts.h
// does for transforms. Each tween targets the component it animates (so DOKill on that component, or
// Tweens::Kill(&component), finds it) and is linked to the component's object (destroying the object
// ends it). Colours are the component's own colour, not the buttons' tint.
//
//   DOColor(*_image, Color::Red(), 0.4f).SetEase(Ease::OutSine);
//   DOFade(*_text, 0, 0.15f).SetUpdate(true);                 // real time: plays while paused
//   DOFillAmount(*_barImage, 0.25f, 0.15f).SetEase(Ease::Linear);
//
// A sprite flashing red when hit: stop the colour tweens already on it, then a red and white sequence.
//
//   DOKill(*_body);
//   Tweens::Sequence()
//       .Append(DOColor(*_body, Color::Red(), 0.1f))
//       .Append(DOColor(*_body, Color::White(), 0.1f));
//
// A fade changes only the alpha; the red, green and blue of the colour stay whatever they are at each
// step, so a fade and a colour tween can run on one component together. Durations are seconds.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace floe {

// ---- colour (all four channels)
engine::Tween DOColor(engine::Image& image, engine::Color to, float duration);
engine::Tween DOColor(engine::Text& text, engine::Color to, float duration);
engine::Tween DOColor(engine::SpriteRenderer& renderer, engine::Color to, float duration);

// ---- alpha only
engine::Tween DOFade(engine::Image& image, float alpha, float duration);
engine::Tween DOFade(engine::Text& text, float alpha, float duration);
engine::Tween DOFade(engine::SpriteRenderer& renderer, float alpha, float duration);

// ---- fill of a Filled image (0 to 1)
engine::Tween DOFillAmount(engine::Image& image, float to, float duration);

// ---- ending every tween of the component (and every sequence holding one); returns how many
int DOKill(engine::Image& image, bool complete = false);
int DOKill(engine::Text& text, bool complete = false);
int DOKill(engine::SpriteRenderer& renderer, bool complete = false);

}  // namespace floe
