#pragma once
// What every tween and sequence handle can do without being chained: ask about the tween and end it.
// A handle is a small value (copy it freely). It refers to one tween for that tween's whole life and
// to nothing afterwards: once the tween has been killed (by itself, by its target or object going away,
// or by completing), the handle reports it as inactive and every call on it does nothing, even when the
// pooled object behind it already runs another tween.

#include <cstdint>

namespace engine {

class TweenManager;
class SceneObject;

namespace detail {
class TweenCore;
}

class TweenRef {
  public:
    TweenRef() = default;

    // Alive: not killed. A completed tween whose auto-kill is off stays alive until it is killed.
    bool IsActive() const;
    // Alive, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, without the delay; with every finished loop when includeLoops.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops when includeLoops (infinity for endless loops); 0 when dead.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    // Jumps to the end firing the callbacks on the way (no effect with endless loops); kills the tween
    // afterwards unless its auto-kill is off.
    void Complete() const;
    // Ends the tween where it stands, or at its end value with OnComplete when `complete`.
    // Safe on a handle whose tween has already ended.
    void Kill(bool complete = false) const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenRef&) const = default;

  protected:
    explicit TweenRef(detail::TweenCore* core);
    detail::TweenCore* Resolve() const;

  private:
    friend class Sequence;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    uint32_t _manager = 0;  // 0: refers to nothing
};

}  // namespace engine
