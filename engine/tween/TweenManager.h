#pragma once
// Runs every live tween and sequence once per frame, on scaled or unscaled time.
// (The tweening facility itself is being written; this is the part the frame loop calls.)

#include <cstddef>

namespace engine {

class SceneObject;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The frame's tween phase: scaled tweens advance by scaledDt, time-scale-independent ones by unscaledDt.
    void Update(float scaledDt, float unscaledDt);
    // Kills, without completing, every tween linked to the object (it is being destroyed).
    void KillLinked(const SceneObject* object);
    void KillAll();
    size_t activeCount() const;
};

}  // namespace engine
