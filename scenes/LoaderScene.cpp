#include "scenes/LoaderScene.h"

#include "scenes/GameScenes.h"

namespace floe {

engine::SceneDefinition LoaderSceneDefinition() {
    engine::SceneDefinition def;
    def.name = kLoaderSceneName;
    // The logo, its canvas and the loader controller are added with the loader controller.
    def.build = [](engine::Scene&) {};
    return def;
}

}  // namespace floe
