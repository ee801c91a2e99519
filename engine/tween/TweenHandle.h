#pragma once
// The options every tween and sequence takes, chained on its handle:
//
//   DOMove(transform(), {0, 0, 0}, 0.8f).SetEase(Ease::Linear).SetDelay(0.2f).OnComplete([this] { Land(); });
//
// Each call returns the handle again (by value; handles are small). On a handle whose tween has ended the
// calls do nothing. Timing options (delay, loops) of a tween already placed in a sequence are fixed by the
// sequence and are ignored with a warning; so are Pause, Play and Restart, which act on whole sequences.

#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenRef.h"

namespace engine {

template <class Self>
class TweenHandle : public TweenRef {
  public:
    TweenHandle() = default;

    // `overshoot` is how far Back curves swing past the end, or the amplitude of Elastic curves;
    // `period` is the Elastic period in units of the duration (0: the classic one).
    Self SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0) const {
        if (detail::TweenCore* c = Resolve()) {
            c->ease = ease;
            c->overshoot = overshoot;
            c->period = period;
            c->customEase.Reset();
        }
        return self();
    }
    // A curve of one's own: progress in [0, 1] in, eased progress out.
    Self SetEase(EaseCurve curve) const {
        if (detail::TweenCore* c = Resolve()) c->customEase = std::move(curve);
        return self();
    }
    // Seconds to wait before the first play; start values are read when it runs out.
    Self SetDelay(float seconds) const {
        if (detail::TweenCore* c = RootOnly("SetDelay")) c->delay = detail::ValidSeconds(seconds, "delay");
        return self();
    }
    // Plays `loops` times (-1: without end).
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        if (detail::TweenCore* c = RootOnly("SetLoops")) {
            c->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
            c->loopType = type;
        }
        return self();
    }
    // The end value counts from the start value (a move by, not a move to).
    Self SetRelative(bool relative = true) const {
        if (detail::TweenCore* c = Resolve()) c->relative = relative;
        return self();
    }
    // Runs on real time, so it goes on while the game's time scale is 0 (menus, pause screens). Tweens on
    // scaled time stand still at time scale 0, ones of no length included: they apply when time moves.
    Self SetUpdate(bool independentOfTimeScale) const {
        if (detail::TweenCore* c = Resolve()) c->independentUpdate = independentOfTimeScale;
        return self();
    }
    // What Tweens::Kill(target) finds this tween by (shortcuts set the component they animate).
    Self SetTarget(const void* target) const {
        if (detail::TweenCore* c = Resolve()) c->target = target;
        return self();
    }
    // Killed without completing when this object is destroyed (shortcuts link their object).
    Self SetLink(const SceneObject* object) const {
        if (detail::TweenCore* c = Resolve()) c->link = object;
        return self();
    }
    // With auto-kill off a completed tween stays alive (paused at its end) to be restarted or killed.
    Self SetAutoKill(bool autoKill) const {
        if (detail::TweenCore* c = Resolve()) c->autoKill = autoKill;
        return self();
    }

    // Once, when it first plays (after its delay).
    template <class F>
    Self OnStart(F&& f) const {
        if (detail::TweenCore* c = Resolve()) c->onStart = detail::Callback(std::forward<F>(f));
        return self();
    }
    // After every step that moved it.
    template <class F>
    Self OnUpdate(F&& f) const {
        if (detail::TweenCore* c = Resolve()) c->onUpdate = detail::Callback(std::forward<F>(f));
        return self();
    }
    // At the end of every loop, the last one included.
    template <class F>
    Self OnStepComplete(F&& f) const {
        if (detail::TweenCore* c = Resolve()) c->onStepComplete = detail::Callback(std::forward<F>(f));
        return self();
    }
    // When the last loop ends (never for endless loops).
    template <class F>
    Self OnComplete(F&& f) const {
        if (detail::TweenCore* c = Resolve()) c->onComplete = detail::Callback(std::forward<F>(f));
        return self();
    }
    // When it is killed, whatever the reason (also after completing with auto-kill on).
    template <class F>
    Self OnKill(F&& f) const {
        if (detail::TweenCore* c = Resolve()) c->onKill = detail::Callback(std::forward<F>(f));
        return self();
    }

    Self Pause() const {
        if (detail::TweenCore* c = RootOnly("Pause")) c->playing = false;
        return self();
    }
    Self Play() const {
        if (detail::TweenCore* c = RootOnly("Play")) c->playing = true;
        return self();
    }
    // Back to the start values (and the delay, when includeDelay), playing.
    Self Restart(bool includeDelay = true) const {
        if (detail::TweenCore* c = RootOnly("Restart")) c->Restart(includeDelay);
        return self();
    }

  protected:
    explicit TweenHandle(detail::TweenCore* core) : TweenRef(core) {}
    explicit TweenHandle(const TweenRef& other) : TweenRef(other) {}

  private:
    Self self() const { return static_cast<const Self&>(*this); }
    // The tween itself when it runs on its own; nested tweens are timed and driven by their sequence.
    detail::TweenCore* RootOnly(const char* what) const {
        detail::TweenCore* c = Resolve();
        if (c && !c->isRoot()) {
            detail::WarnNested(what);
            return nullptr;
        }
        return c;
    }
};

}  // namespace engine
