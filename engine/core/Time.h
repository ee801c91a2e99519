#pragma once
// Game time as components see it. Scaled time stops at time scale 0 (pause); unscaled ("real") time goes on.
// With a fixed step (tests, --fixed-dt) both advance by the step each frame, so runs are repeatable.

#include <cstdint>

namespace engine {

struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    double levelLoadTime = 0;
    int64_t frameCount = 0;
    float timeScale = 1;
    float fixedDelta = 0.02f;
    float maxDelta = 1.0f / 3.0f;
    int targetFrameRate = -1;
    int vSyncCount = 1;
};

class Time {
  public:
    static float deltaTime() { return _s.delta; }
    static float unscaledDeltaTime() { return _s.unscaledDelta; }
    static float time() { return static_cast<float>(_s.time); }
    static float unscaledTime() { return static_cast<float>(_s.unscaledTime); }
    // Real seconds since start-up; follows unscaled time, which is wall time unless a fixed step is set.
    static float realtimeSinceStartup() { return static_cast<float>(_s.unscaledTime); }
    static float timeSinceLevelLoad() { return static_cast<float>(_s.time - _s.levelLoadTime); }
    static int64_t frameCount() { return _s.frameCount; }
    static float timeScale() { return _s.timeScale; }
    static void SetTimeScale(float scale) { _s.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return _s.fixedDelta; }
    static void SetFixedDeltaTime(float step) { _s.fixedDelta = step > 0 ? step : 0.02f; }
    // Longest frame the game will simulate; longer stalls (a dragged window) are cut to this.
    static float maximumDeltaTime() { return _s.maxDelta; }
    // The target frame rate the host paces to (0 = the display's rate) and the vsync interval.
    static int targetFrameRate() { return _s.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _s.targetFrameRate = fps; }
    static int vSyncCount() { return _s.vSyncCount; }
    static void SetVSyncCount(int count) { _s.vSyncCount = count; }

  private:
    friend class Engine;
    using State = TimeState;
    static inline State _s{};
};

}  // namespace engine
