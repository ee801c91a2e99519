#include "scenes/GameScenes.h"

#include <utility>

#include "engine/core/SceneManager.h"
#include "scenes/GameScene.h"
#include "scenes/LoaderScene.h"

namespace floe {

void RegisterGameScenes(engine::SceneManager& scenes, std::function<void()> addToGameScene) {
    scenes.Register(LoaderSceneDefinition());
    scenes.Register(GameSceneDefinition(std::move(addToGameScene)));
}

}  // namespace floe
