#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/GameScene.h"
#include "scenes/LoaderScene.h"

namespace floe {

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.Register(LoaderSceneDefinition());
    scenes.Register(GameSceneDefinition());
}

}  // namespace floe
