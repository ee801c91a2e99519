#pragma once
// A thrown snowball: flies straight at a fixed speed while the run is live, hurts the player or knocks out
// a penguin on contact unless it was thrown by that side (layer 6: the player's, layer 7: the penguins'),
// bursts on igloos, and goes back to its pool when its impact ends or it leaves the arena.

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace floe {

class SnowballView final : public engine::Component {
  public:
    // What the scene shows when a hit scores, wired by the scene builders; empty: nothing more.
    struct Links {
        std::function<void(engine::SceneObject* penguin)> scoredOnPenguin;
    };
    struct Def {
        float moveSpeed = 7;
        engine::SpriteRenderer* spriteRenderer = nullptr;
        // Returned to the pool once this far from the arena's centre (it can never come back).
        float maxDistanceFromCentre = 30;
        Links links;
    };
    SnowballView() = default;
    explicit SnowballView(Def def);

    void Setup(engine::Vector3 direction, bool isEnemyThrown);
    void ReturnToPool();
    engine::Vector3 Direction() const { return _direction; }
    float MoveSpeed() const { return _moveSpeed; }

  protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void Burst();

    float _moveSpeed = 7;
    engine::Vector3 _direction{};
    engine::Animator* _animator = nullptr;
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    engine::Sequence _sequence;
    float _maxDistanceFromCentre = 30;
    Links _links;
};

}  // namespace floe
