#pragma once
// One penguin. A Kamikaze runs straight at the player with a big snowball; a Soldier keeps between 3 and
// 8 units away, fleeing when the player comes close, and throws every five seconds in range; a Slider
// moves like a soldier and throws three at once. Knocked out by a snowball it falls over, may drop a
// fish or a heart, and is replaced a second later; one that walks into the water splashes.

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class CircleCollider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace floe {

class EnemyView final : public engine::Component {
  public:
    struct Def {
        engine::SceneObject* launchPoint = nullptr;
        engine::SceneObject* launchPointA = nullptr;
        engine::SceneObject* launchPointB = nullptr;
        engine::SpritePtr uprightBody;
        engine::SpritePtr fallenBody;
        engine::SceneObject* head = nullptr;
        engine::SceneObject* downedHair = nullptr;
        engine::SceneObject* snowball = nullptr;
        engine::SceneObject* body = nullptr;
        engine::SpriteRenderer* hairSprite = nullptr;
        engine::SpriteRenderer* downHairSprite = nullptr;
        engine::SpriteRenderer* bodySprite = nullptr;
        engine::SpriteRenderer* throwingArm = nullptr;
        engine::SpriteRenderer* feet = nullptr;
        engine::Rigidbody2D* rigidbody = nullptr;
    };
    EnemyView() = default;
    explicit EnemyView(Def def);

    floe::EnemyType EnemyType() const { return _enemyType; }
    void Setup(floe::EnemyType enemyType);
    void Movement();
    void GetHit(bool HitBySnowball);
    void Despawn();

    bool IsDead() const { return _isDead; }
    bool CanThrow() const { return _canThrow; }
    bool RunningAway() const { return _runningAway; }
    float ThrowTimer() const { return _throwTimer; }
    float MoveSpeed() const { return _moveSpeed; }

  protected:
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void ThrowSnowball();
    void ThrowFrom(engine::SceneObject* launchPoint);
    void Face(engine::Vector3 direction);
    void HoldStill();

    floe::EnemyType _enemyType = floe::EnemyType::Soldier;
    float _moveSpeed = 5;
    bool _canThrow = false;
    bool _runningAway = false;
    float _throwTimer = 5;
    float _deadTimer = 1;
    bool _isDead = false;
    engine::SceneObject* _launchPoint = nullptr;
    engine::SceneObject* _launchPointA = nullptr;
    engine::SceneObject* _launchPointB = nullptr;
    engine::SpritePtr _uprightBody;
    engine::SpritePtr _fallenBody;
    engine::SceneObject* _Head = nullptr;
    engine::SceneObject* _DownedHair = nullptr;
    engine::SceneObject* _snowball = nullptr;
    engine::SceneObject* _body = nullptr;
    engine::SpriteRenderer* _HairSprite = nullptr;
    engine::SpriteRenderer* _DownHairSprite = nullptr;
    engine::SpriteRenderer* _BodySprite = nullptr;
    engine::SpriteRenderer* _throwingArm = nullptr;
    engine::SpriteRenderer* _feet = nullptr;
    engine::Rigidbody2D* _rigidbody = nullptr;
    engine::CircleCollider2D* _circleCollider2D = nullptr;
};

}  // namespace floe
