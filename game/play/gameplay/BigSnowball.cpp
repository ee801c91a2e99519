#include "game/play/gameplay/BigSnowball.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/play/gameplay/EnemyView.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/SpriteTint.h"

namespace floe {

void BigSnowball::Awake() {
    _animator = GetComponent<engine::Animator>();
    // The burst ends the ball, as a small snowball's burst ends it; the carrier shows it again next life.
    if (_animator) _animator->AddEventListener("ImpactEnd", [this] { Hit(); });
}

void BigSnowball::Setup() {
    if (!_spriteRenderer) return;
    SetTintNow(*_spriteRenderer, engine::Color::White());
    _sequence.Kill();
    if (_animator) _animator->Play("Carried");
    _sequence = engine::Tweens::Sequence()
                    .Append(TintTo(*_spriteRenderer, engine::Color{1, 0, 0, 1}, 0.5f))
                    .Append(TintTo(*_spriteRenderer, engine::Color::White(), 0.5f))
                    .SetLoops(-1);
}

void BigSnowball::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.sceneObject()->CompareTag("Player") || sceneObject()->layer() == 6) return;
    EnemyView* carrier = GetComponentInParent<EnemyView>();
    // A knocked-out carrier's ball is only fading out; it must not hurt or roll another drop.
    if (carrier && carrier->IsDead()) return;
    if (_animator) _animator->SetTrigger("Impact");
    if (PlayerController* player = PlayerController::Instance()) player->GetHit();
    if (carrier) carrier->GetHit(true);
}

void BigSnowball::Dead() {
    if (_animator) _animator->SetTrigger("Impact");
}

void BigSnowball::Hit() {
    sceneObject()->SetActive(false);
}

}  // namespace floe
