#pragma once
// Tweens of transforms and UI rectangles in one call. Each one targets the transform (so DOKill on it
// finds the tween) and is linked to its scene object (destroying the object kills the tween).
//
//   DOMove(transform(), {0, 0, z}, 0.8f).SetEase(Ease::Linear);
//   DOAnchorPos3D(*_uiRectTransform, {0, 0, 0}, _displayDuration).SetEase(_displayEase).SetUpdate(true);
//   DOKill(transform());
//
// Positions and rotations are world values. Rotations take Euler angles in degrees.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;
class RectTransform;

// ---- position
Tween DOMove(Transform& transform, Vector3 to, float duration);
Tween DOMoveX(Transform& transform, float to, float duration);
Tween DOMoveY(Transform& transform, float to, float duration);
// Moves by `by` in world space; several at once add up instead of fighting over the position.
Tween DOBlendableMoveBy(Transform& transform, Vector3 by, float duration);

// ---- scale (local)
Tween DOScale(Transform& transform, Vector3 to, float duration);
Tween DOScale(Transform& transform, float uniform, float duration);

// ---- rotation
Tween DORotate(Transform& transform, Vector3 eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);

// ---- punch and shake (local values; see Tweens::Punch and Tweens::Shake)
Tween DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);
Tween DOPunchRotation(Transform& transform, Vector3 punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1);
// A single strength shakes x and y, the plane the game is played in.
Tween DOShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true,
                      ShakeDirections directions = ShakeDirections::Alternating);
Tween DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true,
                      ShakeDirections directions = ShakeDirections::Alternating);
Tween DOShakeScale(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true,
                   ShakeDirections directions = ShakeDirections::Alternating);
Tween DOShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true,
                   ShakeDirections directions = ShakeDirections::Alternating);

// ---- UI rectangles
Tween DOAnchorPos(RectTransform& rect, Vector2 to, float duration);
Tween DOAnchorPos3D(RectTransform& rect, Vector3 to, float duration);
Tween DOSizeDelta(RectTransform& rect, Vector2 to, float duration);

// ---- ending the tweens of a transform (every tween targeting it, and sequences holding one)
int DOKill(Transform& transform, bool complete = false);

}  // namespace engine
