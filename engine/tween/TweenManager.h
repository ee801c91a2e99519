#pragma once
// Owns every tween and sequence of the engine and runs them once per frame, in the order they were made,
// on scaled or unscaled time. Tween objects are pooled: once the pool has grown to what the game uses,
// making and running tweens allocates nothing.
//
// Each Engine owns one, made on the first tween it is asked for and destroyed with it, so tweens never
// outlive their engine's world. Game code reaches it through the Tween and Sequence handles and the Tweens
// functions; the engine frame runs it after the timed routines and tells it of every object it destroys.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class SceneObject;

namespace detail {
class TweenCore;
enum class NodeKind : uint8_t;
}  // namespace detail

class TweenManager final : public EngineModule {
  public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running engine, made on first use; nullptr when no engine runs.
    static TweenManager* Current();
    // The running engine's manager if it has made one yet; nullptr otherwise (nothing to find or kill).
    static TweenManager* Existing();

    void AfterRoutines(float scaledDt, float realDt) override { Update(scaledDt, realDt); }
    void OnObjectDestroyed(SceneObject* object) override { KillLinked(object); }
    void OnUnloadAll() override { KillAll(); }

    // The frame's tween phase: scaled tweens advance by scaledDt, time-scale-independent ones by unscaledDt.
    // Tweens made during this phase (in callbacks) first advance in the next frame.
    void Update(float scaledDt, float unscaledDt);
    // Kills, without completing, every tween linked to the object, and every sequence holding one.
    void KillLinked(const SceneObject* object);
    // Kills every tween and sequence; returns how many.
    int KillAll(bool complete = false);
    // Kills every tween whose target is `target`, and every sequence holding one; returns how many.
    int Kill(const void* target, bool complete = false);
    // Completes (and so, unless auto-kill is off, kills) the tweens of `target`; returns how many.
    int Complete(const void* target);
    bool IsTweening(const void* target) const;

    // Live top-level tweens and sequences (nested ones count with their sequence).
    size_t activeCount() const { return _liveRoots; }
    // Tween objects made so far, live or waiting in the pool.
    size_t pooledCount() const { return _all.size(); }
    // Makes tween objects until the pool holds `count`, so that play up to that many at once never
    // allocates one.
    void Reserve(size_t count);

    // ---- used by the handles and the factories
    detail::TweenCore* Create(detail::NodeKind kind);
    detail::TweenCore* Resolve(uint32_t slot, uint32_t generation) const;
    uint32_t id() const { return _id; }
    // The node became part of a sequence and is no longer run on its own.
    void Adopt(detail::TweenCore* node);
    void NoteKilled(detail::TweenCore* node);

  private:
    struct Entry {
        detail::TweenCore* core;
        uint32_t serial;
    };
    bool IsLiveRoot(const Entry& e) const;
    void Sweep();
    void Recycle(detail::TweenCore* core);

    // Process-wide on purpose: a handle kept from an earlier engine's manager must never match a later one.
    static inline uint32_t _nextId = 1;

    std::vector<std::unique_ptr<detail::TweenCore>> _all;
    std::vector<detail::TweenCore*> _free;
    std::vector<Entry> _roots;  // creation order
    size_t _liveRoots = 0;
    uint32_t _id;
    bool _dirty = false;
    bool _updating = false;
};

}  // namespace engine
