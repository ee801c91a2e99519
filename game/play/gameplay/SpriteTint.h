#pragma once
// Colour tweens on world sprites. Each targets its renderer, so Tweens::Kill(&renderer) stops it together
// with any sequence holding it, and is linked to the renderer's object.

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace floe {

inline engine::Tween TintTo(engine::SpriteRenderer& renderer, engine::Color to, float duration) {
    return engine::Tweens::To(
        renderer, [&renderer] { return renderer.color(); },
        [&renderer](engine::Color c) { renderer.SetColor(c); }, to, duration);
}

// Stops the renderer's colour tweens and sets its colour at once.
inline void SetTintNow(engine::SpriteRenderer& renderer, engine::Color color) {
    engine::Tweens::Kill(&renderer);
    renderer.SetColor(color);
}

}  // namespace floe
