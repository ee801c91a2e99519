#pragma once
// Game time as components see it. Scaled time stops at time scale 0 (pause); unscaled ("real") time goes on.
// With a fixed step (tests, --fixed-dt) both advance by the step each frame, so runs are repeatable.
// The clock belongs to the current Engine: a new Engine starts at zero time and time scale 1.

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
    static float deltaTime() { return R().delta; }
    static float unscaledDeltaTime() { return R().unscaledDelta; }
    static float time() { return static_cast<float>(R().time); }
    static float unscaledTime() { return static_cast<float>(R().unscaledTime); }
    // Real seconds since start-up; follows unscaled time, which is wall time unless a fixed step is set.
    static float realtimeSinceStartup() { return static_cast<float>(R().unscaledTime); }
    static float timeSinceLevelLoad() { return static_cast<float>(R().time - R().levelLoadTime); }
    static int64_t frameCount() { return R().frameCount; }
    static float timeScale() { return R().timeScale; }
    static void SetTimeScale(float scale) {
        if (State* s = W()) s->timeScale = scale < 0 ? 0 : scale;
    }
    static float fixedDeltaTime() { return R().fixedDelta; }
    static void SetFixedDeltaTime(float step) {
        if (State* s = W()) s->fixedDelta = step > 0 ? step : 0.02f;
    }
    // Longest frame the game will simulate; longer stalls (a dragged window) are cut to this.
    static float maximumDeltaTime() { return R().maxDelta; }
    // The target frame rate the host paces to (0 = the display's rate) and the vsync interval.
    static int targetFrameRate() { return R().targetFrameRate; }
    static void SetTargetFrameRate(int fps) {
        if (State* s = W()) s->targetFrameRate = fps;
    }
    static int vSyncCount() { return R().vSyncCount; }
    static void SetVSyncCount(int count) {
        if (State* s = W()) s->vSyncCount = count;
    }

  private:
    using State = TimeState;
    // The current engine's clock; without an engine, reads see a clock at rest and writes are dropped.
    static const State& R();
    static State* W();
};

}  // namespace engine
