#pragma once
// The templates a run copies from: penguins, snowballs, drops, splashes and the four particle effects,
// each with its art, colliders, animations and designer values. Built once per game scene; the pools
// instantiate them.

#include "engine/core/Prefab.h"
#include "engine/render/AnimatorController.h"

namespace floe {

// Physics layers of the arena.
namespace layers {
inline constexpr int kPlayerSnowball = 6;
inline constexpr int kPenguinSnowball = 7;
inline constexpr int kCharacters = 8;
inline constexpr int kIce = 9;
inline constexpr int kWater = 10;
inline constexpr int kDrops = 11;
inline constexpr int kScenery = 12;
}  // namespace layers

struct GameplayPrefabs {
    engine::Prefab penguin;
    engine::Prefab snowball;
    engine::Prefab fishDrop;
    engine::Prefab heartDrop;
    engine::Prefab splash;
    engine::Prefab spawnPuff;
    engine::Prefab snowballHit;
    engine::Prefab snowballSpawn;
    engine::Prefab iceBreak;
};

// Which layers meet: snowballs only meet characters and igloos, drops only the player and the ice.
void SetUpArenaCollisionMatrix();

// The templates; they must outlive every copy (the game scene keeps them for its lifetime).
const GameplayPrefabs& Prefabs();

// The player's animations, shared by its three animated parts.
engine::AnimatorControllerPtr PlayerFeetAnimation();
engine::AnimatorControllerPtr PlayerBodyAnimation();
engine::AnimatorControllerPtr PlayerArmAnimation();

}  // namespace floe
