#include "scenes/GameScene.h"

#include "scenes/GameScenes.h"

namespace floe {

engine::SceneDefinition GameSceneDefinition() {
    engine::SceneDefinition def;
    def.name = kGameSceneName;
    // Filled in as the controllers, the arena and the screens are built.
    def.build = [](engine::Scene&) {};
    return def;
}

}  // namespace floe
