/*
 * Keeps one number, the crack stage, and derives the patch's look and its open water from it.
 * Trigger exits by objects tagged Player or Enemy raise the stage, and the healing timer in Update
 * lowers it. Each change is followed by UpdateStage, which swaps the sprite and switches the
 * danger zones, so the stage must be set before that call. The number of sprites fixes the highest
 * stage.
 */
#include "game/play/gameplay/IceCrack.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PoolController.h"

namespace floe {

namespace {
bool IsWalker(const engine::Collider2D& c) {
    return c.sceneObject()->CompareTag("Player") || c.sceneObject()->CompareTag("Enemy");
}
}  // namespace

IceCrack::IceCrack(Def def)
    : _crackSprites(std::move(def.crackSprites)),
      _reformationTime(def.reformationTime),
      _dangerZone1(def.dangerZone1),
      _dangerZone2(def.dangerZone2) {}

void IceCrack::Awake() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // Its later looks are shown in the middle of a run: parsed now, not in the frame that swaps them in.
    for (const engine::SpritePtr& sprite : _crackSprites)
        if (sprite) sprite->Prepare();
    if (_dangerZone1) _dangerZone1->SetActive(false);
    if (_dangerZone2) _dangerZone2->SetActive(false);
}

void IceCrack::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!IsWalker(other) || _crackStage > 1) return;
    if (PoolController* pools = PoolController::Instance())
        pools->PlayParticleSystemAtLocation(PoolParticleType::IceBreak, transform().position());
}

void IceCrack::OnTriggerExit2D(engine::Collider2D& other) {
    if (!IsWalker(other)) return;
    if (_crackStage <= 1)
        if (PoolController* pools = PoolController::Instance())
            pools->PlayParticleSystemAtLocation(PoolParticleType::IceBreak, transform().position());
    // With four sprites the last stage is 3: exits take 0 to 1, 2 and 3, and a fourth leaves it at
    // 3 but still restarts the healing time below.
    if (_crackStage < LastStage()) {
        AudioController::Play(SoundEffectType::IceCrackWorsen);
        ++_crackStage;
    }
    _reformationTimer = _reformationTime;
    UpdateStage();
}

void IceCrack::OnTriggerStay2D(engine::Collider2D& other) {
    engine::SceneObject* o = other.sceneObject();
    PoolController* pools = PoolController::Instance();
    if (!pools) return;
    if (o->CompareTag("FishDrop"))
        pools->ReturnPooledObject(PoolType::FishDrop, o);
    else if (o->CompareTag("HeartDrop"))
        pools->ReturnPooledObject(PoolType::HeartDrop, o);
}

void IceCrack::Update() {
    WorldController* world = WorldController::Instance();
    if (!world || world->CurrentGameState() != GameStateType::GamePlaying || _crackStage <= 0) return;
    _reformationTimer -= engine::Time::deltaTime();
    if (_reformationTimer <= 0) {
        --_crackStage;
        // Refilled for the next step, so at the default 6 seconds stage 3 needs 18 seconds of
        // undisturbed play to reach 0.
        _reformationTimer = _reformationTime;
        UpdateStage();
    }
}

void IceCrack::UpdateStage() {
    if (_spriteRenderer && _crackStage >= 0 && _crackStage < static_cast<int32_t>(_crackSprites.size()))
        _spriteRenderer->SetSprite(_crackSprites[static_cast<size_t>(_crackStage)]);
    // Both go off first, so at most one is switched on here, and healing from 3 to 2 swaps the
    // second for the first.
    if (_dangerZone1) _dangerZone1->SetActive(false);
    if (_dangerZone2) _dangerZone2->SetActive(false);
    if (_crackStage == 2 && _dangerZone1) _dangerZone1->SetActive(true);
    if (_crackStage == 3 && _dangerZone2) _dangerZone2->SetActive(true);
}

void IceCrack::ResetCrack() {
    // The timer can keep its old value: Update ignores it at stage 0, and the next exit refills
    // it.
    _crackStage = 0;
    UpdateStage();
}

}  // namespace floe
