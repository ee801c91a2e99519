/*
 * Runs a pooled popup through one routine: wait out the start delay, launch the enabled tracks
 * together, wait the total duration, then hand back. Each track is a sequence of its own, delayed
 * by its window's start and as long as the window. StopAnimationAndPool is the single way out,
 * both at the natural end and when called early; it kills the tracks, queues jumps to the values
 * read in Awake and gives the object back. BeginAnimation finishes those jumps if they are still
 * pending.
 */
#include "game/kit/animation/PoolWorldUIAnimator.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/animation/GraphicTweens.h"
#include "game/kit/util/RandomExtension.h"

namespace floe {

namespace {

using BufferType = PoolWorldUIImageAndTextPositionAnimatorData::BufferType;

// The start is compared with the end last, after both were cut to the total. With a total of 2,
// (1, 5) becomes (1, 2), (3, 5) becomes (2, 2) and (1.5, 0.5) becomes (0.5, 0.5), the last two
// being jumps of no length.
void ClampWindow(engine::Vector2& window, float total) {
    if (window.x >= total) window.x = total;
    if (window.y >= total) window.y = total;
    if (window.x >= window.y) window.x = window.y;
}

// Seconds a window's track runs: none when its end is not after its start.
float Length(engine::Vector2 window) {
    return std::max(window.y - window.x, 0.0f);
}

// For values (-1, 1), EitherValue gives -1 or 1 and nothing between, while the other kind gives a
// number in that range. The default (0, 0) adds nothing.
float ExtraOffset(engine::Vector2 values, BufferType type) {
    if (type == BufferType::EitherValue) return RandomExtension::WeightedBool(0.5f) ? values.x : values.y;
    return engine::Random::Range(values.x, values.y);
}

}  // namespace

// Copies the settings as they are. Windows are inside the total duration only if ValidateWindows
// ran on the Def beforehand; a track that reaches past it is cut off by the hand-back.
PoolWorldUIAnimator::PoolWorldUIAnimator(const Def& def)
    : _animateOnPause(def.animateOnPause),
      _startDelay(def.startDelay),
      _totalDuration(def.totalDuration),
      _positionEnabled(def.positionEnabled),
      _multipleTargetPositionList(def.multipleTargetPositionList),
      _scaleEnabled(def.scaleEnabled),
      _scale(def.scale),
      _scaleEase(def.scaleEase),
      _scaleDuration(def.scaleDuration),
      _rotationEnabled(def.rotationEnabled),
      _rotation(def.rotation),
      _rotationEase(def.rotationEase),
      _rotationDuration(def.rotationDuration),
      _colorEnabled(def.colorEnabled),
      _color(def.color),
      _colorEase(def.colorEase),
      _colorDuration(def.colorDuration) {
    _driftSequences.reserve(_multipleTargetPositionList.size());
}

void PoolWorldUIAnimator::ValidateWindows(Def& def) {
    const float total = def.totalDuration;
    for (PoolWorldUIImageAndTextPositionAnimatorData& entry : def.multipleTargetPositionList) {
        entry.TotalDuration = total;
        ClampWindow(entry.TargetPositionDuration, total);
    }
    ClampWindow(def.scaleDuration, total);
    ClampWindow(def.rotationDuration, total);
    ClampWindow(def.colorDuration, total);
}

void PoolWorldUIAnimator::Awake() {
    _rectTransform = rectTransform();
    _image = GetComponentInChildren<engine::Image>(true);
    _text = GetComponentInChildren<engine::Text>(true);
    // Scale, rotation and colours are read here once, not at each start, so every hand-back
    // returns to these values even if something changed them later. The scale is local but the
    // rotation is in world space, matching what DOScale and DORotate animate.
    _scaleSourcePosition = transform().localScale();
    _rotationSourcePosition = transform().eulerAngles();
    if (_image) _imageColorSource = _image->color();
    if (_text) _textColorSource = _text->color();
}

bool PoolWorldUIAnimator::BeginAnimation() {
    if (_animating) return false;
    // Rest steps of the last hand-back that have not been applied yet land now, so the tracks start
    // from rest.
    _scaleAnimationSequence.Complete();
    _rotationAnimationSequence.Complete();
    _colorImageAnimationSequence.Complete();
    _colorTextAnimationSequence.Complete();
    _animating = true;
    _animationCoroutine = StartRoutine(Animation());
    return true;
}

// Must follow the same clock as the SetUpdate calls of the tracks. Otherwise a pause would stop
// one and not the other, and the hand-back would no longer line up with the windows.
engine::detail::WaitAwaiter PoolWorldUIAnimator::Wait(float seconds) const {
    return _animateOnPause ? engine::WaitForSecondsRealtime(seconds) : engine::WaitForSeconds(seconds);
}

// With a start delay of 0.5, a total of 2 and a scale window of (0.5, 1.5), the scale runs from
// second 1 to second 2 and the popup goes back at 2.5.
engine::Routine PoolWorldUIAnimator::Animation() {
    co_await Wait(_startDelay);
    if (_positionEnabled) StartDrift();
    if (_scaleEnabled) StartScale();
    if (_rotationEnabled) StartRotation();
    if (_colorEnabled) StartColor();
    co_await Wait(_totalDuration);
    StopAnimationAndPool();
}

// Unlike the other tracks this one kills nothing first: it only adds to the list, and relies on
// StopAnimationAndPool having emptied it after the last run.
void PoolWorldUIAnimator::StartDrift() {
    for (const PoolWorldUIImageAndTextPositionAnimatorData& entry : _multipleTargetPositionList) {
        // Drawn one axis after the other: X, then Y, then Z.
        engine::Vector3 extra;
        extra.x = ExtraOffset(entry.RandomXBufferPosition, entry.RandomBufferType);
        extra.y = ExtraOffset(entry.RandomYBufferPosition, entry.RandomBufferType);
        extra.z = ExtraOffset(entry.RandomZBufferPosition, entry.RandomBufferType);
        const engine::Vector2 window = entry.TargetPositionDuration;
        // Blendable, so the moves of several entries add up instead of fighting over the position.
        _driftSequences.push_back(
            engine::Tweens::Sequence()
                .Append(engine::DOBlendableMoveBy(transform(), entry.TargetPosition + extra, Length(window))
                            .SetEase(entry.TargetPositionEase))
                .SetDelay(window.x)
                .SetUpdate(_animateOnPause));
    }
}

void PoolWorldUIAnimator::StartScale() {
    // Ends the sequence of the last run before its handle is overwritten, as nothing else here
    // could stop it afterwards.
    _scaleAnimationSequence.Kill();
    _scaleAnimationSequence =
        engine::Tweens::Sequence()
            .Append(engine::DOScale(transform(), _scale, Length(_scaleDuration)).SetEase(_scaleEase))
            .SetDelay(_scaleDuration.x)
            .SetUpdate(_animateOnPause);
}

void PoolWorldUIAnimator::StartRotation() {
    _rotationAnimationSequence.Kill();
    _rotationAnimationSequence =
        engine::Tweens::Sequence()
            .Append(
                engine::DORotate(transform(), _rotation, Length(_rotationDuration)).SetEase(_rotationEase))
            .SetDelay(_rotationDuration.x)
            .SetUpdate(_animateOnPause);
}

// Image and label get separate sequences because a popup may have either, both or neither.
void PoolWorldUIAnimator::StartColor() {
    const float length = Length(_colorDuration);
    if (_image) {
        _colorImageAnimationSequence.Kill();
        _colorImageAnimationSequence = engine::Tweens::Sequence()
                                           .Append(DOColor(*_image, _color, length).SetEase(_colorEase))
                                           .SetDelay(_colorDuration.x)
                                           .SetUpdate(_animateOnPause);
    }
    if (_text) {
        _colorTextAnimationSequence.Kill();
        _colorTextAnimationSequence = engine::Tweens::Sequence()
                                          .Append(DOColor(*_text, _color, length).SetEase(_colorEase))
                                          .SetDelay(_colorDuration.x)
                                          .SetUpdate(_animateOnPause);
    }
}

void PoolWorldUIAnimator::StopAnimationAndPool() {
    // The handle is empty until the first start, and then there is neither a track to stop nor an
    // object to give back.
    if (!_animationCoroutine) return;
    StopRoutine(_animationCoroutine);
    _animating = false;
    // A drift cut short would otherwise go on moving the pooled popup and push its next use off its
    // place.
    for (engine::Sequence& drift : _driftSequences)
        drift.Kill();
    _driftSequences.clear();
    // The rest steps run on real time whatever the popup's own setting, so a popup handed back while the
    // game is paused comes out of the pool at rest.
    _scaleAnimationSequence.Kill();
    // Zero duration makes this a jump, but still a tween step, which may not be applied before the
    // object is back in the pool. The handle is kept so that BeginAnimation can complete it.
    _scaleAnimationSequence = engine::Tweens::Sequence()
                                  .Append(engine::DOScale(transform(), _scaleSourcePosition, 0))
                                  .SetUpdate(true);
    _rotationAnimationSequence.Kill();
    _rotationAnimationSequence = engine::Tweens::Sequence()
                                     .Append(engine::DORotate(transform(), _rotationSourcePosition, 0))
                                     .SetUpdate(true);
    if (_image) {
        _colorImageAnimationSequence.Kill();
        _colorImageAnimationSequence =
            engine::Tweens::Sequence().Append(DOColor(*_image, _imageColorSource, 0)).SetUpdate(true);
    }
    if (_text) {
        _colorTextAnimationSequence.Kill();
        _colorTextAnimationSequence =
            engine::Tweens::Sequence().Append(DOColor(*_text, _textColorSource, 0)).SetUpdate(true);
    }
    // Comes last, since the pool's owner may do anything with the object from here on.
    ReturnToPool();
}

void PoolWorldUIAnimator::ReturnTo(PoolType poolType) {
    if (_links.returnPooledObject)
        _links.returnPooledObject(poolType, sceneObject());
    else
        sceneObject()->SetActive(false);  // no pool handed out a way back: at least do not linger
}

}  // namespace floe
