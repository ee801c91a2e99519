#pragma once
// The game scene: the arena, the player, the controllers and every screen.

#include "engine/core/SceneManager.h"

namespace floe {

engine::SceneDefinition GameSceneDefinition();

}  // namespace floe
