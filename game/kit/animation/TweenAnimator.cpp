#include "game/kit/animation/TweenAnimator.h"

#include "engine/tween/Tweens.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

TweenAnimator::TweenAnimator(const Def& def)
    : _repeat(def.repeat), _animateOnStart(def.animateOnStart), _animateOnPause(def.animateOnPause) {}

void TweenAnimator::Start() {
    if (_animateOnStart) StartAnimation();
}

void TweenAnimator::StartAnimation() {
    if (_animating) return;
    // As the host ends the loop of a deactivated object, it does not start one on an inactive object.
    if (!sceneObject()->activeInHierarchy()) {
        Debug::LogWarning(TypeName() + " on " + sceneObject()->name() +
                          " cannot start while its object is inactive");
        return;
    }
    if (!HasTarget()) {
        Debug::LogWarning(TypeName() + " on " + sceneObject()->name() + " has nothing to animate");
        return;
    }
    // A rest step still waiting for scaled time to move (stopped while paused) lands now, so the first
    // cycle starts from the rest value.
    _animationSequence.Complete();
    _animating = true;
    _animationCoroutine = StartRoutine(Animation());
}

void TweenAnimator::StopAnimation() {
    if (!_animationCoroutine) return;
    StopRoutine(_animationCoroutine);
    _animating = false;
    engine::Sequence& rest = NewSequence();
    AppendRest(rest);
    rest.SetUpdate(_animateOnPause);
}

engine::Sequence& TweenAnimator::NewSequence() {
    _animationSequence.Kill();
    _animationSequence = engine::Tweens::Sequence();
    return _animationSequence;
}

engine::detail::WaitAwaiter TweenAnimator::Wait(float seconds) const {
    return _animateOnPause ? engine::WaitForSecondsRealtime(seconds) : engine::WaitForSeconds(seconds);
}

engine::Routine TweenAnimator::Animation() {
    if (std::optional<float> delay = FirstCycleDelay()) co_await Wait(*delay);
    BeginCycles();
    for (;;) {
        engine::Sequence& cycle = NewSequence();
        AppendCycle(cycle);
        cycle.SetUpdate(_animateOnPause);
        co_await Wait(CycleLength());
        if (!_repeat) {
            StopAnimation();
            co_return;
        }
    }
}

}  // namespace floe
