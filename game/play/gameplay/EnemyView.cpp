/*
 * Runs one pooled penguin from setup to replacement. Setup undoes the previous knockout and
 * applies the kind's data; after that Update calls Movement, which approaches, flees or throws
 * according to the distance to the player. GetHit starts the fade and sets _isDead, which turns
 * Update from moving to counting down. Despawn then hands the object back to the pool and asks
 * WorldController for another penguin. Because objects are reused, Setup has to run for each new
 * life, or the penguin would still be dead.
 */
#include "game/play/gameplay/EnemyView.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/BigSnowball.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/PoolController.h"
#include "game/play/gameplay/SnowballView.h"
#include "game/play/gameplay/Splash.h"
#include "game/play/gameplay/SpriteTint.h"

namespace floe {

namespace {
constexpr float kFleeDistance = 3;
constexpr float kApproachDistance = 8;
constexpr float kThrowInterval = 5;

engine::Vector3 Unit(engine::Vector3 v) {
    return v.Normalized();
}

void SetVisible(engine::SceneObject* o, bool visible) {
    if (o) o->SetActive(visible);
}
}  // namespace

EnemyView::EnemyView(Def def)
    : _launchPoint(def.launchPoint),
      _launchPointA(def.launchPointA),
      _launchPointB(def.launchPointB),
      _uprightBody(std::move(def.uprightBody)),
      _fallenBody(std::move(def.fallenBody)),
      _Head(def.head),
      _DownedHair(def.downedHair),
      _snowball(def.snowball),
      _body(def.body),
      _HairSprite(def.hairSprite),
      _DownHairSprite(def.downHairSprite),
      _BodySprite(def.bodySprite),
      _throwingArm(def.throwingArm),
      _feet(def.feet),
      _rigidbody(def.rigidbody) {}

// Movement writes positions directly, so any velocity the body has picked up from physics is
// separate and must be cleared here.
void EnemyView::HoldStill() {
    if (!_rigidbody) return;
    _rigidbody->SetVelocity({0, 0});
    _rigidbody->SetAngularVelocity(0);
}

// Reverses what GetHit leaves behind: faded tint, half scale, fallen sprite, hidden head and arm,
// disabled collider.
void EnemyView::Setup(floe::EnemyType enemyType) {
    for (engine::SpriteRenderer* r : {_feet, _DownHairSprite, _BodySprite, _throwingArm})
        if (r) SetTintNow(*r, engine::Color::White());
    transform().SetLocalScale({1, 1, 1});
    _enemyType = enemyType;
    // Without an AssetController the penguin keeps the speed it already had, 5 for a new one.
    if (AssetController* assets = AssetController::Instance()) {
        const EnemyData& data = assets->Enemy(enemyType);
        _moveSpeed = data.MoveSpeed;
        if (_HairSprite) _HairSprite->SetColor(data.HairColor);
        if (_DownHairSprite) _DownHairSprite->SetColor(data.HairColor);
    }
    SetVisible(_Head, true);
    if (_BodySprite) {
        _BodySprite->SetSprite(_uprightBody);
        _BodySprite->SetFlipY(false);
    }
    SetVisible(_DownedHair, false);
    // Matches the one-second fade and shrink in GetHit. A shorter time would despawn the penguin
    // in the middle of the fade, so change them together.
    _deadTimer = 1;
    _isDead = false;
    _circleCollider2D = GetComponent<engine::CircleCollider2D>();
    if (_circleCollider2D) _circleCollider2D->SetEnabled(true);
    HoldStill();
    if (_throwingArm) _throwingArm->sceneObject()->SetActive(true);
}

void EnemyView::Update() {
    WorldController* world = WorldController::Instance();
    // Outside GamePlaying neither the movement nor the knockout countdown advances.
    if (!world || world->CurrentGameState() != GameStateType::GamePlaying) return;
    if (_isDead) {
        HoldStill();
        _deadTimer -= engine::Time::deltaTime();
        if (_deadTimer < 0) Despawn();
        return;
    }
    Movement();
}

void EnemyView::Face(engine::Vector3 direction) {
    // A zero vector has no heading, as when the penguin stands exactly on the player; the old
    // rotation is kept.
    if (direction.SqrMagnitude() == 0) return;
    // Turns about the z axis until the local up axis points along the direction. Throws leave
    // along the launch point's up, so facing is also aiming.
    transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}, direction));
}

void EnemyView::Movement() {
    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    engine::Transform& t = transform();
    engine::Vector3 d = player->transform().position() - t.position();
    // Depth is dropped so that it neither adds to the distance nor moves the penguin out of its
    // plane.
    d.z = 0;
    const float dt = engine::Time::deltaTime();
    auto approach = [&] {
        _runningAway = false;
        // Scaling by the frame time keeps the speed independent of the frame rate: speed 5 and a
        // frame of 0.02 seconds give a step of 0.1.
        t.SetPosition(t.position() + Unit(d) * (_moveSpeed * dt));
    };
    if (_enemyType == floe::EnemyType::Kamikaze) {
        approach();
        Face(d);
        // Not reached once the penguin is knocked out, so a ball hidden after its burst stays
        // hidden until the next life.
        SetVisible(_snowball, true);
        return;
    }
    // The same pooled object may have been a kamikaze in an earlier life.
    SetVisible(_snowball, false);
    const float r = engine::Vector2{d.x, d.y}.Magnitude();
    // Both limits belong to the moving branches: exactly 8 still approaches and exactly 3 already
    // flees. At 5 the penguin stands, faces the player and may throw.
    if (r >= kApproachDistance) {
        approach();
        Face(d);
    } else if (r <= kFleeDistance) {
        _runningAway = true;
        t.SetPosition(t.position() - Unit(d) * (_moveSpeed * dt));
        Face(-d);
    } else {
        _runningAway = false;
        Face(d);
        // The wait runs down only in this band and is held while approaching or fleeing. A new
        // penguin starts with a full wait, so its first throw also needs five seconds in range.
        if (_canThrow) {
            ThrowSnowball();
            _throwTimer = kThrowInterval;
            _canThrow = false;
        } else {
            _throwTimer -= dt;
            if (_throwTimer < 0) _canThrow = true;
        }
    }
}

void EnemyView::ThrowFrom(engine::SceneObject* launchPoint) {
    PoolController* pools = PoolController::Instance();
    if (!pools || !launchPoint) return;
    engine::SceneObject* ball = pools->GetPooledObject(PoolType::Snowball);
    if (!ball) return;
    ball->SetActive(true);
    ball->transform().SetPosition(launchPoint->transform().position());
    if (WorldController* w = WorldController::Instance()) ball->SetParent(w->AmmoContainer(), true);
    // The direction comes from the launch point and not from the player, so a slider's three balls
    // follow the angles of their own markers.
    if (auto* view = ball->GetComponent<SnowballView>())
        view->Setup(Unit(launchPoint->transform().up()), true);
    ball->SetLayer(7);
}

void EnemyView::ThrowSnowball() {
    ThrowFrom(_launchPoint);
    if (_enemyType == floe::EnemyType::Slider) {
        ThrowFrom(_launchPointA);
        ThrowFrom(_launchPointB);
    }
}

// Does not test _isDead itself, so callers must, as BigSnowball and OnTriggerEnter2D do; a second
// call would restart the fade and could roll another drop. The flag false means the water: no fall
// and no drop.
void EnemyView::GetHit(bool HitBySnowball) {
    for (engine::SpriteRenderer* r : {_feet, _DownHairSprite, _BodySprite, _throwingArm}) {
        if (!r) continue;
        // A tint still running on this renderer would compete with the fade for the same colour.
        engine::Tweens::Kill(r);
        TintTo(*r, engine::Color{1, 1, 1, 0.2f}, 1.0f);
    }
    engine::DOKill(transform());
    engine::Tweens::Sequence().Append(engine::DOScale(transform(), engine::Vector3{0.5f, 0.5f, 0.5f}, 1.0f));
    // A ball that touches the player calls GetHit on its carrier, which comes back to the ball
    // here. Dead only sets the burst trigger, so the two do not call each other endlessly.
    if (_enemyType == floe::EnemyType::Kamikaze && _snowball)
        if (auto* big = _snowball->GetComponent<BigSnowball>()) big->Dead();
    if (_throwingArm) _throwingArm->sceneObject()->SetActive(false);
    if (_circleCollider2D) _circleCollider2D->SetEnabled(false);
    const int k = engine::Random::Range(100);
    AudioController::Play(SoundEffectType::SnowballImpact);
    if (HitBySnowball) {
        if (_BodySprite) {
            _BodySprite->SetSprite(_fallenBody);
            _BodySprite->SetFlipY(true);
        }
        SetVisible(_Head, false);
        SetVisible(_DownedHair, true);
        // With k from 0 to 99, 0 to 69 drops nothing, 70 to 89 a fish (20%) and 90 to 99 a heart
        // (10%). So 75 gives a fish and 95 a heart.
        if (k >= 70) {
            PoolType kind = k >= 90 ? PoolType::HeartDrop : PoolType::FishDrop;
            if (PoolController* pools = PoolController::Instance()) {
                if (engine::SceneObject* drop = pools->GetPooledObject(kind)) {
                    drop->SetActive(true);
                    drop->transform().SetPosition(transform().position());
                    if (WorldController* w = WorldController::Instance())
                        drop->SetParent(w->DropsContainer(), true);
                }
            }
        }
    }
    _isDead = true;
}

void EnemyView::OnTriggerEnter2D(engine::Collider2D& other) {
    // A penguin already knocked out makes no splash and is not hit again.
    if (!other.sceneObject()->CompareTag("Bounds") || _isDead) return;
    if (PoolController* pools = PoolController::Instance()) {
        engine::SceneObject* splash = pools->GetPooledObject(PoolType::Splash);
        AudioController::Play(SoundEffectType::Splash);
        if (splash) {
            splash->SetActive(true);
            splash->transform().SetPosition(transform().position());
            if (WorldController* w = WorldController::Instance()) splash->SetParent(w->AmmoContainer(), true);
            if (auto* s = splash->GetComponent<Splash>()) s->Setup(sceneObject());
        }
    }
    engine::DOKill(transform());
    engine::Tweens::Sequence().Append(engine::DOScale(transform(), engine::Vector3{0.1f, 0.1f, 1}, 0.7f));
    GetHit(false);
}

void EnemyView::Despawn() {
    SetVisible(_snowball, false);
    // Returned before the replacement is requested, so this very object can be picked again. Setup
    // may then already have run on it when SpawnPenguin returns, which is why Update leaves
    // straight after this call.
    if (PoolController* pools = PoolController::Instance())
        pools->ReturnPooledObject(PoolType::Penguin, sceneObject());
    if (WorldController* w = WorldController::Instance()) w->SpawnPenguin();
}

}  // namespace floe
