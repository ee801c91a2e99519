#pragma once
// The pooled object behind every tween, sequence and sequence callback. Game code never sees it: it holds
// Tween and Sequence handles, which find it through the manager and notice when it has been recycled.
//
// Time of one node: an optional delay (top-level nodes only; inside a sequence the delay shifts the node's
// place instead), then `loops` passes of `duration` seconds. `completedLoops` and `position` say where the
// node is. A tween reads its start value from the property when it first plays (after its delay), so a
// tween created behind another one on the same property starts from wherever the first one left it.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class SceneObject;
class TweenManager;
}  // namespace engine

namespace engine::detail {

using Callback = InlineFunction<void()>;

enum class NodeKind : uint8_t { Tweener, Sequence, Callback };

// `seconds`, or 0 with a warning when it is negative, not a number or endless.
float ValidSeconds(float seconds, const char* what);
// Warns that `operation` was asked of a tween that its sequence drives.
void WarnNested(const char* operation);

class TweenCore {
  public:
    TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // A top-level node's frame step.
    void Advance(float dt);
    // Moves a node inside a sequence to `t` seconds after its place there (negative: before it).
    void GotoLocal(float t, bool fire);
    // Jumps to the end, firing the callbacks on the way; no effect with infinite loops.
    void Complete();
    void Kill(bool complete);
    void Restart(bool includeDelay);
    // Clears everything but the identity, so the object can serve the next tween.
    void Reset();

    // Seconds of all loops (infinity for infinite loops); the delay is not included.
    float FullDuration() const;
    float Elapsed(bool includeLoops) const;
    bool isRoot() const { return parent == nullptr; }
    bool isPlaying() const { return !killed && playing && !complete; }
    // Whether this node or a live node inside it animates `target` / is linked to `object`.
    bool Involves(const void* target) const;
    bool LinkedTo(const SceneObject* object) const;

    // ---- identity, owned by the manager
    TweenManager* manager = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 1;  // bumped on kill: handles to the old tween stop matching
    uint32_t rootSerial = 0;  // bumped when the node stops being a top-level entry
    TweenCore* parent = nullptr;
    NodeKind kind = NodeKind::Tweener;

    // ---- settings
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    EaseCurve customEase;
    bool relative = false;
    bool independentUpdate = false;
    bool autoKill = true;
    const void* target = nullptr;
    const SceneObject* link = nullptr;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- state
    bool killed = false;
    bool started = false;  // start values read, OnStart fired
    bool delayDone = false;
    bool playing = true;
    bool complete = false;
    float delayElapsed = 0;
    float position = 0;  // within the current loop
    int completedLoops = 0;

    // ---- the animated value (tweeners)
    PropertyType property = PropertyType::Float;
    Motion motion = Motion::None;
    bool givenIsEuler = false;  // `given` holds Euler degrees for a rotation property
    float given[4] = {};        // end value, offset or strength as the caller gave it
    float start[4] = {};
    float change[4] = {};
    float endRotation[4] = {};  // Slerp: the resolved end rotation
    float lastOffset[4] = {};   // Blend: the offset applied so far
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    ShakeDirections shakeDirections = ShakeDirections::Alternating;
    RawGetter getter;
    RawSetter setter;
    std::vector<Vector3> waypoints;  // Shake: the pushes, the last one back at the start

    // ---- sequences
    struct Child {
        TweenCore* node;
        float at;      // seconds from the sequence's start (the child's delay included)
        float length;  // seconds of all the child's loops
    };
    std::vector<Child> children;
    float playhead = 0;      // the sequence's own eased time of the last move
    float lastInsertAt = 0;  // where Join puts the next child

  private:
    void Startup();
    void StartupValue();
    void MoveTo(int toLoops, float toPosition, bool fire);
    void ApplyAt(int loop, float positionInLoop, bool fire);
    void ApplyValue(float eased, int loopOffset);
    void MoveChildren(float from, float to, bool fire);
    void RewindToStart();
    void MarkKilled();
    float Eased(float progress) const;
    int Components() const;
    Vector3 PunchOffset(float u) const;
    Vector3 ShakeOffset(float u) const;
    void BuildShake();
    // Runs a callback; false when the node was killed by it (the caller must stop).
    bool Fire(Callback& callback);
};

}  // namespace engine::detail
