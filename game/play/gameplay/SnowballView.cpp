/*
 * Flies one pooled snowball from throw to return. Setup gives it a direction and its look, Update
 * moves it while the game is being played, and a hit on the player, an enemy or an igloo leads
 * through Burst to the impact animation, whose end event calls ReturnToPool. A ball that hits
 * nothing goes to ReturnToPool straight from Update once it is out of range. The same object is
 * thrown again and again, so Setup and ReturnToPool both clear the tint of the last throw.
 */
#include "game/play/gameplay/SnowballView.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/EnemyView.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/PoolController.h"
#include "game/play/gameplay/SpriteTint.h"

namespace floe {

SnowballView::SnowballView(Def def)
    : _moveSpeed(def.moveSpeed),
      _spriteRenderer(def.spriteRenderer),
      _maxDistanceFromCentre(def.maxDistanceFromCentre),
      _links(std::move(def.links)) {}

void SnowballView::Awake() {
    _animator = GetComponent<engine::Animator>();
    // The burst at the end of the impact animation gives the snowball back.
    if (_animator) _animator->AddEventListener("ImpactEnd", [this] { ReturnToPool(); });
}

void SnowballView::Setup(engine::Vector3 direction, bool isEnemyThrown) {
    if (_spriteRenderer) SetTintNow(*_spriteRenderer, engine::Color::White());
    _sequence.Kill();
    _direction = direction;
    if (_animator) _animator->Play("Flying");
    if (isEnemyThrown && _spriteRenderer) {
        // Red and back to white takes one second, and -1 repeats it until ReturnToPool or the next
        // Setup kills the sequence.
        _sequence = engine::Tweens::Sequence()
                        .Append(TintTo(*_spriteRenderer, engine::Color{1, 0, 0, 1}, 0.5f))
                        .Append(TintTo(*_spriteRenderer, engine::Color::White(), 0.5f))
                        .SetLoops(-1);
    }
}

void SnowballView::Update() {
    WorldController* world = WorldController::Instance();
    if (!world || world->CurrentGameState() != GameStateType::GamePlaying) return;
    engine::Transform& t = transform();
    // The direction is not normalised here, so its length scales the speed: at the default 7, a
    // direction of length 2 flies 14 units a second.
    t.SetPosition(t.position() + _direction * (_moveSpeed * engine::Time::deltaTime()));
    // A miss flies on for ever otherwise; far outside the arena nothing can meet it any more.
    engine::Vector3 p = t.position();
    // Squares are compared to spare a square root: with the default 30 the limit is 900, so a ball
    // at (20, 23), which gives 929, goes back.
    if (p.x * p.x + p.y * p.y > _maxDistanceFromCentre * _maxDistanceFromCentre) ReturnToPool();
}

void SnowballView::Burst() {
    if (PoolController* pools = PoolController::Instance())
        pools->PlayParticleSystemAtLocation(PoolParticleType::SnowballHit, transform().position());
    if (_animator) _animator->SetTrigger("Impact");
}

void SnowballView::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::SceneObject* o = other.sceneObject();
    const int layer = sceneObject()->layer();
    if (o->CompareTag("Player") && layer != 6) {
        Burst();
        if (PlayerController* player = PlayerController::Instance()) player->GetHit();
    } else if (o->CompareTag("Enemy") && layer != 7) {
        Burst();
        if (auto* enemy = o->GetComponent<EnemyView>()) enemy->GetHit(true);
        if (GameController* game = GameController::Instance()) game->AddScore(1, 0);
        if (_links.scoredOnPenguin) _links.scoredOnPenguin(o);
    } else if (o->CompareTag("Igloo")) {
        // No layer test here, so balls of both sides burst on an igloo.
        Burst();
    }
}

void SnowballView::ReturnToPool() {
    if (_spriteRenderer) SetTintNow(*_spriteRenderer, engine::Color::White());
    _sequence.Kill();
    if (PoolController* pools = PoolController::Instance())
        pools->ReturnPooledObject(PoolType::Snowball, sceneObject());
}

}  // namespace floe
