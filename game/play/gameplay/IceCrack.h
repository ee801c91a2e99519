#pragma once
// A patch of weak ice. Every time the player or a penguin walks off it, it cracks one stage further up to
// its last; at stages 2 and 3 a hole of open water (a danger zone holding a "Bounds" area) shows. Left
// alone during live play it heals one stage at a time, and drops cannot rest on it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace floe {

class IceCrack final : public engine::Component {
  public:
    struct Def {
        std::vector<engine::SpritePtr> crackSprites;  // stage 0 (intact) to the last stage
        float reformationTime = 6;
        engine::SceneObject* dangerZone1 = nullptr;
        engine::SceneObject* dangerZone2 = nullptr;
    };
    IceCrack() = default;
    explicit IceCrack(Def def);

    void UpdateStage();
    void ResetCrack();
    int32_t CrackStage() const { return _crackStage; }
    float ReformationTimer() const { return _reformationTimer; }
    int32_t LastStage() const { return static_cast<int32_t>(_crackSprites.size()) - 1; }

  protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

  private:
    std::vector<engine::SpritePtr> _crackSprites;
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    int32_t _crackStage = 0;
    float _reformationTime = 6;
    float _reformationTimer = 0;
    engine::SceneObject* _dangerZone1 = nullptr;
    engine::SceneObject* _dangerZone2 = nullptr;
};

}  // namespace floe
