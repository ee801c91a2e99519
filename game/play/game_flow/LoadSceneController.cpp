#include "game/play/game_flow/LoadSceneController.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

LoadSceneController::LoadSceneController(Def def)
    : _corvaneLogoImage(def.corvaneLogoImage),
      _logoFadeSeconds(def.logoFadeSeconds),
      _minimumDisplaySeconds(def.minimumDisplaySeconds),
      _sceneToLoad(def.sceneToLoad) {}

void LoadSceneController::Awake() {
    if (!ClaimInstance()) return;
    if (_corvaneLogoImage) _corvaneLogoImage->SetAlpha(0);
}

void LoadSceneController::Start() {
    // Routines resume in the order they were started: with the timer first, the frame in which the
    // minimum time runs out is the one that allows the switch, so the game's first frame follows it
    // at once rather than a frame later.
    StartRoutine(MinimumDisplayTime());
    StartRoutine(LoadGameScene());
}

engine::Routine LoadSceneController::LoadGameScene() {
    if (_corvaneLogoImage) {
        engine::Image* logo = _corvaneLogoImage;
        engine::Tweens::ToAlpha(
            *logo, [logo] { return logo->color(); }, [logo](engine::Color c) { logo->SetColor(c); }, 1.0f,
            _logoFadeSeconds);
    }
    _async = engine::Engine::Current()->sceneManager().LoadSceneAsync(_sceneToLoad);
    if (!_async) {
        Debug::LogError(std::string("LoadSceneController - the scene ") + _sceneToLoad +
                        " could not be loaded");
        co_return;
    }
    _async->SetAllowSceneActivation(false);
    for (;;) {
        if (_async->isDone()) {
            engine::SceneObject::Destroy(sceneObject());
            co_return;
        }
        if (_async->progress() >= 0.9f && _timerDone) {
            _timerDone = false;
            ++_activationsAllowed;
            _async->SetAllowSceneActivation(true);
        }
        co_await engine::NextFrame();
    }
}

engine::Routine LoadSceneController::MinimumDisplayTime() {
    co_await engine::WaitForSeconds(_minimumDisplaySeconds);
    _timerDone = true;
}

}  // namespace floe
