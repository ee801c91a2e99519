#pragma once
// The game scene: the arena, the player, the controllers and every screen.

#include <functional>

#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneManager.h"

namespace floe {

// `addToScene` runs once the scene's own parts are built.
engine::SceneDefinition GameSceneDefinition(std::function<void()> addToScene = {});

// The game's mixer: music and effects groups under a master that leaves headroom for overlapping sounds.
engine::AudioMixer::Def GameMixerDef();

}  // namespace floe
