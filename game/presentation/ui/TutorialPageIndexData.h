#pragma once
// The look of one tutorial page dot: its picture, colour and scale.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace floe {

struct TutorialPageIndexData {
    engine::SpritePtr Sprite;
    engine::Color Color = engine::Color::White();
    engine::Vector2 Scale{1, 1};
};

}  // namespace floe
