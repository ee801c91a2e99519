#pragma once
// The player's character on the ice: walks where the joystick points, slides forward with a cool-down,
// throws snowballs from a small stock, picks up snowballs, fish and hearts by touching them, is briefly
// invulnerable after a hit, and ends the run when its hearts run out or it touches the water. Keeps the
// HUD's hearts and snowball slots in step and wears the equipped shop item's scarf.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class Animator;
class Button;
class Image;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace floe {

class UIRectTransformPunchScaleAnimator;

class PlayerController final : public engine::Singleton<PlayerController> {
  public:
    // Wired by the scene builders: the top screen (empty or nullopt: no screens) and what the scene shows
    // when a fish is picked up (empty: nothing more).
    struct Links {
        std::function<std::optional<UIType>()> activeUI;
        std::function<void(engine::SceneObject* fish)> fishPickedUp;
    };
    struct Def {
        float moveSpeed = 3.2f;
        float slideForce = 5;
        float slideDuration = 2;
        int32_t maxHealth = 3;
        int32_t maxAmmo = 5;
        engine::SceneObject* launchPoint = nullptr;
        float invincibiltyTimeMax = 1.5f;
        std::vector<engine::Image*> ammoImages;
        std::vector<engine::Image*> healthImages;
        std::vector<UIRectTransformPunchScaleAnimator*> rectScript;
        std::vector<UIRectTransformPunchScaleAnimator*> rectScriptAmmo;
        engine::Button* thrownButton = nullptr;
        float slideCooldown = 1.5f;
        engine::Image* slideCooldownImage = nullptr;
        engine::SpriteRenderer* scarfSprite = nullptr;
        engine::Rigidbody2D* rigidbody = nullptr;
        engine::Animator* footAnimator = nullptr;
        engine::Animator* bodyAnimator = nullptr;
        engine::Animator* armAnimator = nullptr;
        engine::SpriteRenderer* head = nullptr;
        engine::SpriteRenderer* body = nullptr;
        engine::SpriteRenderer* arm = nullptr;
        engine::SpriteRenderer* feet = nullptr;
        Links links;
    };
    PlayerController() = default;
    explicit PlayerController(Def def);

    Links& links() { return _links; }
    engine::SceneObject* PlayerTransform() const { return _transform; }
    void GameStartAnimation();
    void PlayerGameOver();
    void EquipShopItem();
    void PlayerSetup();
    void PlayerReset();
    void ThrowSnowball();
    void EnterSlide();
    void GetHit();
    void EndGame(bool diedToSnowball);

    // How the last run ended: true when the hearts ran out, false when the player fell into the water.
    bool _diedToSnowball = false;

    int32_t CurrentHealth() const { return _currentHealth; }
    int32_t CurrentAmmo() const { return _currentAmmo; }
    int32_t MaxHealth() const { return _maxHealth; }
    int32_t MaxAmmo() const { return _maxAmmo; }
    bool IsSliding() const { return _isSliding; }
    bool CanTakeDamage() const { return _canTakeDamage; }
    float SlideTimerCooldown() const { return _slideTimerCooldown; }
    float MoveSpeed() const { return _moveSpeed; }
    engine::SceneObject* LaunchPoint() const { return _launchPoint; }

  protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void AddMovement();
    void UpdateAmmo();
    void UpdateHealth();
    void StopBody();
    void SetSlidingPose(bool sliding);
    void ForEachPart(void (*fn)(engine::SpriteRenderer&));

    engine::SceneObject* _transform = nullptr;
    float _moveSpeed = 3.2f;
    bool _isSliding = false;
    float _slideForce = 5;
    float _slideDuration = 2;
    float _slideTimer = 2;
    int32_t _maxHealth = 3;
    int32_t _maxAmmo = 5;
    engine::SceneObject* _launchPoint = nullptr;
    float _invincibiltyTime = 0;
    float _invincibiltyTimeMax = 1.5f;
    bool _canTakeDamage = false;
    int32_t _currentHealth = 0;
    int32_t _currentAmmo = 0;
    std::vector<engine::Image*> _ammoImages;
    std::vector<engine::Image*> _healthImages;
    std::vector<UIRectTransformPunchScaleAnimator*> _rectScript;
    std::vector<UIRectTransformPunchScaleAnimator*> _rectScriptAmmo;
    engine::Button* _thrownButton = nullptr;
    float _slideCooldown = 1.5f;
    engine::Image* _slideCooldownImage = nullptr;
    float _slideTimerCooldown = 2;
    engine::SpriteRenderer* _scarfSprite = nullptr;
    engine::Rigidbody2D* _rigidbody = nullptr;
    engine::Animator* _footAnimator = nullptr;
    engine::Animator* _bodyAnimator = nullptr;
    engine::Animator* _armAnimator = nullptr;
    engine::SpriteRenderer* _head = nullptr;
    engine::SpriteRenderer* _body = nullptr;
    engine::SpriteRenderer* _arm = nullptr;
    engine::SpriteRenderer* _feet = nullptr;
    Links _links;
};

}  // namespace floe
