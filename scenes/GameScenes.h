#pragma once
// Registers the game's scenes with the engine and names the one the host opens first.

#include <functional>

namespace engine {
class SceneManager;
}

namespace floe {

inline constexpr const char* kLoaderSceneName = "Loader";
inline constexpr const char* kGameSceneName = "Game";

// `addToGameScene` runs at the end of the Game scene's build: the host adds there what ships apart from
// the scenes (the bot of --autoplay).
void RegisterGameScenes(engine::SceneManager& scenes, std::function<void()> addToGameScene = {});

}  // namespace floe
