#pragma once
// Where the player gets snowballs: holds up to five, gives them up on contact and regrows one at a time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace floe {

class Snowpile final : public engine::Component {
  public:
    struct Def {
        int32_t snowballMax = 5;
        float regenerationTimerMax = 3;
        std::vector<engine::SpritePtr> pileSprites;  // one per count, index = count
    };
    Snowpile() = default;
    explicit Snowpile(Def def);

    // Snowballs in the pile; the player's pickup reads and writes it.
    int32_t _snowballCount = 5;

    void UpdateSprite();
    void LoseSnowballs(int32_t numToLose);
    void ResetBalls();
    int32_t SnowballMax() const { return _snowballMax; }
    float RegenerationTimer() const { return _regenerationTimer; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    int32_t _snowballMax = 5;
    float _regenerationTimerMax = 3;
    float _regenerationTimer = 5;
    std::vector<engine::SpritePtr> _pileSprites;
    engine::SpriteRenderer* _spriteRenderer = nullptr;
};

}  // namespace floe
