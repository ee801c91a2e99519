#include "game/play/gameplay/Snowpile.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PoolController.h"

namespace floe {

Snowpile::Snowpile(Def def)
    : _snowballCount(def.snowballMax),
      _snowballMax(def.snowballMax),
      _regenerationTimerMax(def.regenerationTimerMax),
      _pileSprites(std::move(def.pileSprites)) {}

void Snowpile::Awake() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // Its later looks are shown in the middle of a run: parsed now, not in the frame that swaps them in.
    for (const engine::SpritePtr& sprite : _pileSprites)
        if (sprite) sprite->Prepare();
}

void Snowpile::Update() {
    WorldController* world = WorldController::Instance();
    if (!world || world->CurrentGameState() != GameStateType::GamePlaying || _snowballCount >= _snowballMax)
        return;
    _regenerationTimer -= engine::Time::deltaTime();
    if (_regenerationTimer < 0) {
        ++_snowballCount;
        UpdateSprite();
        _regenerationTimer = _regenerationTimerMax;
    }
}

void Snowpile::UpdateSprite() {
    // A count the sprites do not cover (a designer's short list, a negative count from LoseSnowballs)
    // shows the nearest picture instead of reading outside the list.
    if (_spriteRenderer && !_pileSprites.empty()) {
        size_t i = static_cast<size_t>(
            std::clamp<int32_t>(_snowballCount, 0, static_cast<int32_t>(_pileSprites.size()) - 1));
        _spriteRenderer->SetSprite(_pileSprites[i]);
    }
    if (_snowballCount != 5)
        if (PoolController* pools = PoolController::Instance())
            pools->PlayParticleSystemAtLocation(PoolParticleType::SnowballSpawn, transform().position());
}

void Snowpile::LoseSnowballs(int32_t numToLose) {
    _snowballCount -= numToLose;
    UpdateSprite();
}

void Snowpile::ResetBalls() {
    _snowballCount = _snowballMax;
    UpdateSprite();
}

}  // namespace floe
