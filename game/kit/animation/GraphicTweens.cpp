/*
 * Puts the colour, alpha and fill of UI graphics and sprites behind one set of overloads. The
 * colour and fade overloads pass through two templates that read and write the component's colour;
 * fill has its own getter and setter. All of them hand the component itself to the tween as
 * target, which is what DOKill searches by.
 */
#include "game/kit/animation/GraphicTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace floe {

namespace {

// Tweens::To(owner, …) targets the component as its most derived type, so DOKill with the same type
// finds it whatever the component's base classes.
template <class C>
engine::Tween ColorOf(C& c, engine::Color to, float duration) {
    // The lambdas hold the component by reference, so it has to stay alive as long as the tween
    // runs.
    return engine::Tweens::To(
        c, [&c] { return c.color(); }, [&c](engine::Color v) { c.SetColor(v); }, to, duration);
}

template <class C>
engine::Tween AlphaOf(C& c, float alpha, float duration) {
    // The setter takes a whole colour, so ToAlpha needs the getter too, to keep red, green and
    // blue.
    return engine::Tweens::ToAlpha(
        c, [&c] { return c.color(); }, [&c](engine::Color v) { c.SetColor(v); }, alpha, duration);
}

}  // namespace

engine::Tween DOColor(engine::Image& image, engine::Color to, float duration) {
    return ColorOf(image, to, duration);
}
engine::Tween DOColor(engine::Text& text, engine::Color to, float duration) {
    return ColorOf(text, to, duration);
}
engine::Tween DOColor(engine::SpriteRenderer& renderer, engine::Color to, float duration) {
    return ColorOf(renderer, to, duration);
}

engine::Tween DOFade(engine::Image& image, float alpha, float duration) {
    return AlphaOf(image, alpha, duration);
}
engine::Tween DOFade(engine::Text& text, float alpha, float duration) {
    return AlphaOf(text, alpha, duration);
}
engine::Tween DOFade(engine::SpriteRenderer& renderer, float alpha, float duration) {
    return AlphaOf(renderer, alpha, duration);
}

engine::Tween DOFillAmount(engine::Image& image, float to, float duration) {
    return engine::Tweens::To(
        image, [&image] { return image.fillAmount(); }, [&image](float v) { image.SetFillAmount(v); }, to,
        duration);
}

// An image's colour, fade and fill tweens share one target, so this ends all three together.
int DOKill(engine::Image& image, bool complete) {
    return engine::Tweens::Kill(&image, complete);
}
int DOKill(engine::Text& text, bool complete) {
    return engine::Tweens::Kill(&text, complete);
}
int DOKill(engine::SpriteRenderer& renderer, bool complete) {
    return engine::Tweens::Kill(&renderer, complete);
}

}  // namespace floe
