#pragma once
// One waypoint of a UIRectTransformAnchoredPositionAnimator: wait, optionally change a picture, then
// move there.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace floe {

struct UIRectTransformAnchoredPositionAnimatorData {
    // The rectangle whose anchored position is the waypoint (a marker in the same parent).
    engine::RectTransform* Position = nullptr;
    float DelayUntilStart = 0;  // seconds before the move
    float Duration = 1;         // seconds of the move
    engine::Ease EaseType = engine::Ease::Linear;
    // When set, Image shows SpriteOnStart in ColorOnStart as the move begins (a finger that presses).
    bool ChangeImageOnStart = false;
    engine::Image* Image = nullptr;
    engine::SpritePtr SpriteOnStart;
    engine::Color ColorOnStart = engine::Color::White();
};

}  // namespace floe
