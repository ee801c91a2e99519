#pragma once
// The big snowball a kamikaze penguin carries: pulses red while carried, hurts the player on contact and
// knocks out its own carrier.

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace floe {

class BigSnowball final : public engine::Component {
  public:
    struct Def {
        engine::SpriteRenderer* spriteRenderer = nullptr;
    };
    BigSnowball() = default;
    explicit BigSnowball(Def def) : _spriteRenderer(def.spriteRenderer) {}

    void Setup();
    void Hit();
    void Dead();

  protected:
    void Awake() override;
    void OnEnable() override { Setup(); }
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    engine::Animator* _animator = nullptr;
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    engine::Sequence _sequence;
};

}  // namespace floe
