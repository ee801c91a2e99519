#pragma once
// The game scene: the arena, the player, the controllers and every screen.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneManager.h"

namespace floe {

// `addToScene` runs once the scene's own parts are built.
engine::SceneDefinition GameSceneDefinition(std::function<void()> addToScene = {});

// The baked drawings the game scene's first frame draws (a returning player's main menu, or the gate
// over it), decoded ahead while the loader's logo shows.
const std::vector<std::string>& GameSceneFirstFrameArt();

// The game's mixer: music and effects groups under a master that leaves headroom for overlapping sounds.
engine::AudioMixer::Def GameMixerDef();

}  // namespace floe
