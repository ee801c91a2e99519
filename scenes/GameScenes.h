#pragma once
// Registers the game's scenes with the engine and names the one the host opens first.

namespace engine {
class SceneManager;
}

namespace floe {

inline constexpr const char* kLoaderSceneName = "Loader";
inline constexpr const char* kGameSceneName = "Game";

void RegisterGameScenes(engine::SceneManager& scenes);

}  // namespace floe
