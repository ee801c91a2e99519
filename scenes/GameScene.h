#pragma once
// The game scene: the arena, the player, the controllers and every screen.

#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneManager.h"

namespace floe {

engine::SceneDefinition GameSceneDefinition();

// The game's mixer: music and effects groups under a master that leaves headroom for overlapping sounds.
engine::AudioMixer::Def GameMixerDef();

}  // namespace floe
