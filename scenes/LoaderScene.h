#pragma once
// The first scene: the company logo fades in while the game scene loads behind it.

#include "engine/core/SceneManager.h"

namespace floe {

engine::SceneDefinition LoaderSceneDefinition();

}  // namespace floe
