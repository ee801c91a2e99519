#pragma once
// The floating popups of a run, drawn on the world canvas: a "+1" over a knocked-out penguin (the
// image-and-text pool) and a fish with "+1" over a fish the player picks up (the general popup pool).
// Their art, sizes, timings and pool sizes are set here.

#include "engine/core/Prefab.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct WorldPopupPrefabs {
    engine::Prefab score;  // for the WorldUIImageAndText pool
    engine::Prefab fish;   // for the WorldUIGameObject pool
};

// The templates; they must outlive every copy (the game scene keeps them for its lifetime).
const WorldPopupPrefabs& PopupPrefabs();

// Copies made up front: more than a run ever shows at once (a popup lives under a second), so play
// makes no copy.
inline constexpr int kScorePopupPoolSize = 6;
inline constexpr int kFishPopupPoolSize = 4;

// Shown through the game controller, over the object; nothing without a game controller.
void ShowScorePopup(engine::SceneObject* penguin);
void ShowFishPopup(engine::SceneObject* fish);

}  // namespace floe
