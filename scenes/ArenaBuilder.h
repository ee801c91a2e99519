#pragma once
// The arena of a run: a portrait ice floe surrounded by water, igloos, snowpiles, patches of weak ice,
// spawn points round the edge, the camera with its bounds, the world's containers, the world canvas and
// the player's character.

#include <vector>

namespace engine {
class Animator;
class Camera;
class RectTransform;
class Rigidbody2D;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace floe {

class IceCrack;
class Snowpile;

struct PlayerParts {
    engine::SceneObject* object = nullptr;
    engine::SceneObject* launchPoint = nullptr;
    engine::Rigidbody2D* rigidbody = nullptr;
    engine::SpriteRenderer* head = nullptr;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* arm = nullptr;
    engine::SpriteRenderer* feet = nullptr;
    engine::SpriteRenderer* scarf = nullptr;
    engine::Animator* footAnimator = nullptr;
    engine::Animator* bodyAnimator = nullptr;
    engine::Animator* armAnimator = nullptr;
};

struct Arena {
    engine::Camera* camera = nullptr;
    engine::SceneObject* world = nullptr;
    engine::SceneObject* enemyContainer = nullptr;
    engine::SceneObject* ammoContainer = nullptr;
    engine::SceneObject* dropsContainer = nullptr;
    std::vector<engine::SceneObject*> spawnpoints;
    std::vector<IceCrack*> cracks;
    std::vector<Snowpile*> snowpiles;
    engine::RectTransform* worldCanvas = nullptr;
    PlayerParts player;
    // Half the walkable floe, for the bot and the tests: |x/a|^n + |y/b|^n < 1 is ice.
    float floeHalfWidth = 0, floeHalfHeight = 0, floeShapeExponent = 2;
};

// Builds the arena; the player's object gets its parts, body and collider, but not its controller (the
// scene adds it once the HUD it talks to exists).
Arena BuildArena();

// Whether a point lies on the walkable ice of the arena built by BuildArena (away from the water).
bool OnFloe(const Arena& arena, float x, float y, float margin = 0);

}  // namespace floe
