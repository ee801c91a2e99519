#pragma once
// The first thing a player sees: the company logo fades in while the game scene loads behind it, and the
// switch happens at the later of "loaded" and a minimum display time, so the logo always shows that long.

#include <memory>

#include "engine/core/Singleton.h"

namespace engine {
class AsyncOperation;
class Image;
}  // namespace engine

namespace floe {

class LoadSceneController final : public engine::Singleton<LoadSceneController> {
  public:
    struct Def {
        engine::Image* corvaneLogoImage = nullptr;
        float logoFadeSeconds = 1.1f;
        float minimumDisplaySeconds = 4.1f;
        const char* sceneToLoad = "Game";
    };
    LoadSceneController() = default;
    explicit LoadSceneController(Def def);

    bool TimerDone() const { return _timerDone; }
    const std::shared_ptr<engine::AsyncOperation>& Loading() const { return _async; }
    // How many times activation was allowed (once, however long loading takes).
    int ActivationsAllowed() const { return _activationsAllowed; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine LoadGameScene();
    engine::Routine MinimumDisplayTime();

    engine::Image* _corvaneLogoImage = nullptr;
    std::shared_ptr<engine::AsyncOperation> _async;
    bool _timerDone = false;
    float _logoFadeSeconds = 1.1f;
    float _minimumDisplaySeconds = 4.1f;
    const char* _sceneToLoad = "Game";
    int _activationsAllowed = 0;
};

}  // namespace floe
