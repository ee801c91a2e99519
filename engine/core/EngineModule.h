#pragma once

namespace engine {

class SceneObject;

// A subsystem that takes part in the frame (input, physics, rendering, audio, HTTP polling, tweens).
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    virtual void PollEvents() {}
    virtual void FixedStep(float /*dt*/) {}
    // After the timed routines, before LateUpdate: scaledDt follows the time scale, realDt does not.
    virtual void AfterRoutines(float /*scaledDt*/, float /*realDt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void OnLayerChanged(SceneObject* /*object*/) {}
    virtual void OnObjectDestroyed(SceneObject* /*object*/) {}
    // Every scene is about to be unloaded (the end of a session or of the engine): let go of what still
    // refers to the world while its objects exist.
    virtual void OnUnloadAll() {}
};

}  // namespace engine
