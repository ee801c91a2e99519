#pragma once
// The shared life of the tween animators: components that animate one property of their own object over
// and over (a pulse, a punch, a tilt, a spin, a blink, a walk along waypoints).
//
// What owners rely on:
//   StartAnimation()  starts the loop; ignored while it runs (also after the object was deactivated,
//                     which ends the loop but leaves it counted as running until StopAnimation), and
//                     refused with a warning while the object is inactive.
//   StopAnimation()   ends the loop where it stands and puts the property back to its rest value in one
//                     zero-length step; nothing happens on an animator that was never started.
// So StopAnimation then StartAnimation restarts from the start delay with the property at rest.
//
// One cycle: after the start delay, the member's tweens go into a fresh sequence, then the loop waits the
// member's cycle length and builds the next one, or with repeat off stops by itself after one cycle.
// With animateOnPause the waits and the tweens run on real time, so the animation goes on while the game
// is paused; otherwise both stand still at time scale 0.
//
// A member supplies only its target, its values and its tweens through the hooks below.

#include <optional>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace floe {

class TweenAnimator : public engine::Component {
  public:
    // The switches every member has.
    struct Def {
        bool repeat = true;           // false: one cycle, then StopAnimation by itself
        bool animateOnStart = false;  // start on the first frame
        bool animateOnPause = false;  // real time, so it keeps going while the time scale is 0
    };

    void StartAnimation();
    void StopAnimation();

    bool Repeat() const { return _repeat; }
    // Clearing it while running ends the loop after the current cycle.
    void SetRepeat(bool repeat) { _repeat = repeat; }
    bool AnimateOnStart() const { return _animateOnStart; }
    bool AnimateOnPause() const { return _animateOnPause; }
    bool Animating() const { return _animating; }
    engine::RoutineHandle AnimationCoroutine() const { return _animationCoroutine; }
    // The sequence of the current cycle, or the rest step after StopAnimation.
    const engine::Sequence& AnimationSequence() const { return _animationSequence; }

  protected:
    explicit TweenAnimator(const Def& def);

    void Start() override;

    // Whether what the member animates was found on creation; without it StartAnimation logs and
    // does nothing.
    virtual bool HasTarget() const = 0;
    // Seconds to wait before the first cycle; none skips the wait (the cycle is built at once).
    virtual std::optional<float> FirstCycleDelay() const = 0;
    // Once per start, after the start delay, before the first cycle.
    virtual void BeginCycles() {}
    // The tweens of one cycle, appended to a fresh sequence.
    virtual void AppendCycle(engine::Sequence& sequence) = 0;
    // Seconds from building one cycle to building the next.
    virtual float CycleLength() const = 0;
    // The zero-length step back to the rest value.
    virtual void AppendRest(engine::Sequence& sequence) = 0;

  private:
    engine::Routine Animation();
    engine::detail::WaitAwaiter Wait(float seconds) const;
    // A fresh sequence in _animationSequence, killing the one before it where it stands.
    engine::Sequence& NewSequence();

    bool _repeat;
    bool _animateOnStart;
    bool _animateOnPause;
    bool _animating = false;
    engine::RoutineHandle _animationCoroutine;
    engine::Sequence _animationSequence;
};

}  // namespace floe
