/*
 * Drives the player from input, trigger contacts and hits, and mirrors health and ammo on the HUD.
 * Update runs the invulnerability, cool-down and slide timers only in GamePlaying, and walking
 * gives way to physics while _isSliding is set. Facing is held in the transform's rotation:
 * AddMovement turns it, and EnterSlide and ThrowSnowball take their direction from an up vector.
 * GetHit and the "Bounds" contact both lead to EndGame, which records the cause that
 * PlayerGameOver uses to pick its animation. PlayerSetup refills health and ammo, while
 * PlayerReset restores pose, place and timers, so a fresh run needs both.
 */
#include "game/play/gameplay/PlayerController.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/kit/animation/UIRectTransformPunchScaleAnimator.h"
#include "game/kit/util/ColorExtension.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PoolController.h"
#include "game/play/gameplay/SnowballView.h"
#include "game/play/gameplay/Snowpile.h"
#include "game/play/gameplay/Splash.h"
#include "game/play/gameplay/SpriteTint.h"
#include "game/play/input/InputController.h"

namespace floe {

namespace {
using Sfx = SoundEffectType;

// Without a world the state counts as GameNotPlaying, so Update just parks the player and
// EnterSlide refuses.
GameStateType State() {
    WorldController* w = WorldController::Instance();
    return w ? w->CurrentGameState() : GameStateType::GameNotPlaying;
}

// These sit at namespace scope because ForEachPart takes a plain function pointer, and a lambda
// that captured a local colour could not convert to one.
constexpr engine::Color kHitRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
}  // namespace

PlayerController::PlayerController(Def def)
    : _moveSpeed(def.moveSpeed),
      _slideForce(def.slideForce),
      _slideDuration(def.slideDuration),
      _slideTimer(def.slideDuration),
      _maxHealth(def.maxHealth),
      _maxAmmo(def.maxAmmo),
      _launchPoint(def.launchPoint),
      _invincibiltyTimeMax(def.invincibiltyTimeMax),
      _ammoImages(std::move(def.ammoImages)),
      _healthImages(std::move(def.healthImages)),
      _rectScript(std::move(def.rectScript)),
      _rectScriptAmmo(std::move(def.rectScriptAmmo)),
      _thrownButton(def.thrownButton),
      _slideCooldown(def.slideCooldown),
      _slideCooldownImage(def.slideCooldownImage),
      _scarfSprite(def.scarfSprite),
      _rigidbody(def.rigidbody),
      _footAnimator(def.footAnimator),
      _bodyAnimator(def.bodyAnimator),
      _armAnimator(def.armAnimator),
      _head(def.head),
      _body(def.body),
      _arm(def.arm),
      _feet(def.feet),
      _links(std::move(def.links)) {}

void PlayerController::Awake() {
    if (!ClaimInstance()) return;
    _transform = sceneObject();
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
}

void PlayerController::StopBody() {
    if (!_rigidbody) return;
    _rigidbody->SetVelocity({0, 0});
    _rigidbody->SetAngularVelocity(0);
}

void PlayerController::SetSlidingPose(bool sliding) {
    for (engine::Animator* a : {_footAnimator, _bodyAnimator, _armAnimator})
        if (a) a->SetBool("isSliding", sliding);
}

void PlayerController::ForEachPart(void (*fn)(engine::SpriteRenderer&)) {
    for (engine::SpriteRenderer* r : {_body, _feet, _arm, _head})
        if (r) fn(*r);
}

void PlayerController::Update() {
    const GameStateType state = State();
    engine::Transform& t = transform();
    // The start animation tweens the position and the ending has to play where the player stood,
    // so neither is disturbed; in the other states outside play the position is rewritten on each
    // frame.
    if (state != GameStateType::GameStartAnimation && state != GameStateType::GamePlaying &&
        state != GameStateType::GameOverAnimation) {
        const std::optional<UIType> top = _links.activeUI ? _links.activeUI() : std::nullopt;
        // An empty link gives nullopt, which equals neither screen, so the player then stays at
        // the centre; under Options or Credits it is parked at y 1000.
        const bool away = top == UIType::Options || top == UIType::Credits;
        engine::Vector3 p = t.position();
        t.SetPosition({0, away ? 1000.0f : 0.0f, p.z});
    }
    if (state != GameStateType::GamePlaying) return;

    const float dt = engine::Time::deltaTime();
    if (!_canTakeDamage) {
        _invincibiltyTime -= dt;
        if (_invincibiltyTime <= 0) {
            _canTakeDamage = true;
            // Refilled here for the next hit, since GetHit clears the flag but does not set the
            // time.
            _invincibiltyTime = _invincibiltyTimeMax;
        }
    }
    // This runs during a slide too, because EnterSlide starts the cool-down and the slide
    // together. With 0.75 of 1.5 seconds left the image is half filled; the last step may go below
    // zero, so both values are then set to exactly 0.
    if (_slideTimerCooldown > 0) {
        _slideTimerCooldown -= dt;
        if (_slideCooldownImage) _slideCooldownImage->SetFillAmount(_slideTimerCooldown / _slideCooldown);
        if (_slideTimerCooldown <= 0) {
            _slideTimerCooldown = 0;
            if (_slideCooldownImage) _slideCooldownImage->SetFillAmount(0);
        }
    }
    if (!_isSliding) {
        InputController* input = InputController::Instance();
        if (input && input->HasInput(0))
            AddMovement();
        else if (_footAnimator)
            _footAnimator->SetBool("Walking", false);
    } else {
        _slideTimer -= dt;
        if (_slideTimer <= 0) {
            _isSliding = false;
            SetSlidingPose(false);
            if (_thrownButton) _thrownButton->SetInteractable(true);
            StopBody();
        }
    }
}

// Moves the transform directly, and relies on Update having checked that the input controller
// exists. Normalizing turns a diagonal (1, 1) into about (0.71, 0.71), so it is no faster than a
// straight walk; at speed 3.2 a frame of 0.02 seconds moves 0.064 units.
void PlayerController::AddMovement() {
    InputController* input = InputController::Instance();
    engine::Vector3 d = engine::Vector3{input->GetXAxis(0), input->GetYAxis(0), 0}.Normalized();
    engine::Transform& t = transform();
    t.SetPosition(t.position() + d * (_moveSpeed * engine::Time::deltaTime()));
    // Forward stays on z and the up axis turns to the walking direction; a zero direction defines
    // no up axis, so the old facing is kept.
    if (d.SqrMagnitude() > 0) t.SetRotation(engine::Quaternion::LookRotation({0, 0, 1}, d));
    if (_footAnimator) _footAnimator->SetBool("Walking", true);
}

void PlayerController::EnterSlide() {
    // The _isSliding test matters on its own: with the default 1.5 second cool-down and 2 second
    // slide, the cool-down is over half a second before the slide.
    if (_slideTimerCooldown > 0 || _isSliding || State() != GameStateType::GamePlaying) return;
    _slideTimerCooldown = _slideCooldown;
    if (_slideCooldownImage) _slideCooldownImage->SetFillAmount(1);
    AudioController::Play(Sfx::PlayerSlide);
    _isSliding = true;
    if (_rigidbody) {
        // Old velocity is cleared so that the impulse alone sets the slide's speed and direction.
        _rigidbody->SetVelocity({0, 0});
        engine::Vector3 up = transform().up();
        _rigidbody->AddForce(engine::Vector2{up.x, up.y} * _slideForce, engine::ForceMode2D::Impulse);
    }
    _slideTimer = _slideDuration;
    SetSlidingPose(true);
    if (_thrownButton) _thrownButton->SetInteractable(false);
}

void PlayerController::ThrowSnowball() {
    if (_currentAmmo <= 0 || _isSliding) {
        AudioController::Play(Sfx::NoBalls);
        return;
    }
    AudioController::Play(Sfx::SnowballThrow);
    if (_armAnimator) _armAnimator->SetTrigger("Throw");
    --_currentAmmo;
    UpdateAmmo();

    PoolController* pools = PoolController::Instance();
    engine::SceneObject* ball = pools ? pools->GetPooledObject(PoolType::Snowball) : nullptr;
    if (!ball) return;
    ball->SetActive(true);
    engine::SceneObject* from = _launchPoint ? _launchPoint : sceneObject();
    ball->transform().SetPosition(from->transform().position());
    // The pool treats its container's children as free, so the ball has to move out or the next
    // GetPooledObject could hand out the same one.
    if (WorldController* w = WorldController::Instance()) ball->SetParent(w->AmmoContainer(), true);
    engine::Vector3 direction = from->transform().up().Normalized();
    if (auto* view = ball->GetComponent<SnowballView>()) view->Setup(direction, false);
    ball->SetLayer(6);
}

void PlayerController::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::SceneObject* o = other.sceneObject();
    PoolController* pools = PoolController::Instance();
    if (o->CompareTag("FishDrop")) {
        if (GameController* game = GameController::Instance()) game->AddCoin(1, 0);
        // Called before the fish goes back to the pool, which hides it and moves it under the
        // pool's container.
        if (_links.fishPickedUp) _links.fishPickedUp(o);
        if (pools) pools->ReturnPooledObject(PoolType::FishDrop, o);
        AudioController::Play(Sfx::Coin);
    } else if (o->CompareTag("HeartDrop")) {
        // At full health the heart adds nothing, yet it is still taken off the ice below.
        if (_currentHealth < _maxHealth) {
            AudioController::Play(Sfx::Heart);
            ++_currentHealth;
            UpdateHealth();
        }
        if (pools) pools->ReturnPooledObject(PoolType::HeartDrop, o);
    } else if (o->CompareTag("Snowpile")) {
        Snowpile* pile = o->GetComponent<Snowpile>();
        if (!pile) return;
        AudioController::Play(Sfx::SnowballPickup);
        // No snowball is lost: with 3 held, 4 in the pile and a maximum of 5, s is 7, so the
        // player ends with 5 and the pile keeps 2.
        int32_t s = _currentAmmo + pile->_snowballCount;
        if (s <= _maxAmmo) {
            _currentAmmo = s;
            pile->_snowballCount = 0;
        } else {
            pile->_snowballCount = s - _maxAmmo;
            _currentAmmo = _maxAmmo;
        }
        pile->UpdateSprite();
        UpdateAmmo();
    } else if (o->CompareTag("Bounds")) {
        AudioController::Play(Sfx::FallOffIce);
        EndGame(false);
    }
}

// A slide or the invulnerable time blocks the damage, but the impact sound plays either way.
void PlayerController::GetHit() {
    if (!_isSliding && _canTakeDamage) {
        ForEachPart([](engine::SpriteRenderer& r) {
            // Stops a tint still running on this part, so that two flashes do not fight over its
            // colour.
            engine::Tweens::Kill(&r);
            engine::Tweens::Sequence().Append(TintTo(r, kHitRed, 0.8f)).Append(TintTo(r, kWhite, 0.2f));
        });
        _canTakeDamage = false;
        --_currentHealth;
        UpdateHealth();
        AudioController::Play(Sfx::PlayerHit);
        if (_currentHealth <= 0) EndGame(true);
    }
    AudioController::Play(Sfx::SnowballImpact);
}

void PlayerController::EndGame(bool diedToSnowball) {
    if (_footAnimator) _footAnimator->SetBool("Walking", false);
    // Stored before GameOver() is called, so that anything it triggers can read how the run ended.
    _diedToSnowball = diedToSnowball;
    if (WorldController* w = WorldController::Instance()) w->GameOver();
}

// Works in two passes: the slots up to the maximum go off, then the first _currentHealth go on, so
// with 2 of 3 hearts the third stays dark. The index checks allow lists shorter than the maximum.
void PlayerController::UpdateHealth() {
    for (int i = 0; i < _maxHealth; ++i) {
        size_t k = static_cast<size_t>(i);
        if (k < _healthImages.size() && _healthImages[k]) _healthImages[k]->SetEnabled(false);
        if (k < _rectScript.size() && _rectScript[k]) _rectScript[k]->StopAnimation();
    }
    for (int i = 0; i < _currentHealth; ++i) {
        size_t k = static_cast<size_t>(i);
        if (k < _healthImages.size() && _healthImages[k]) _healthImages[k]->SetEnabled(true);
        if (k < _rectScript.size() && _rectScript[k]) _rectScript[k]->StartAnimation();
    }
}

void PlayerController::UpdateAmmo() {
    const engine::Color empty = ColorExtension::RGBToColor(198, 66, 72, 0.5f);
    const engine::Color full = ColorExtension::HexToColor("6DBEE5");
    for (int i = 0; i < _maxAmmo; ++i) {
        size_t k = static_cast<size_t>(i);
        // The tint depends on the total, not on the slot, so the whole row changes colour when the
        // last snowball is thrown.
        if (k < _rectScriptAmmo.size() && _rectScriptAmmo[k])
            if (auto* tint = _rectScriptAmmo[k]->GetComponent<engine::Image>())
                tint->SetColor(_currentAmmo <= 0 ? empty : full);
    }
    for (int i = 0; i < _maxAmmo; ++i) {
        size_t k = static_cast<size_t>(i);
        if (k < _ammoImages.size() && _ammoImages[k]) _ammoImages[k]->SetEnabled(false);
        if (k < _rectScriptAmmo.size() && _rectScriptAmmo[k]) _rectScriptAmmo[k]->StopAnimation();
    }
    for (int i = 0; i < _currentAmmo; ++i) {
        size_t k = static_cast<size_t>(i);
        if (k < _ammoImages.size() && _ammoImages[k]) _ammoImages[k]->SetEnabled(true);
        if (k < _rectScriptAmmo.size() && _rectScriptAmmo[k]) _rectScriptAmmo[k]->StartAnimation();
    }
}

void PlayerController::PlayerSetup() {
    _currentHealth = _maxHealth;
    _currentAmmo = _maxAmmo;
    UpdateHealth();
    UpdateAmmo();
}

// Undoes what a run and its ending can leave behind: a turned body, the scale shrunk by
// PlayerGameOver, a slide in progress, a part-used cool-down and a red tint. Health and ammo are
// not touched.
void PlayerController::PlayerReset() {
    _slideTimerCooldown = 0;
    if (_slideCooldownImage) _slideCooldownImage->SetFillAmount(0);
    if (_thrownButton) _thrownButton->SetInteractable(true);
    engine::Transform& t = transform();
    t.SetPosition({0, 0, t.position().z});
    t.SetRotation(engine::Quaternion::Identity());
    t.SetLocalScale({1, 1, 1});
    StopBody();
    _isSliding = false;
    SetSlidingPose(false);
    _canTakeDamage = true;
    _invincibiltyTime = _invincibiltyTimeMax;
    ForEachPart([](engine::SpriteRenderer& r) { SetTintNow(r, kWhite); });
}

void PlayerController::GameStartAnimation() {
    if (_thrownButton) _thrownButton->SetInteractable(false);
    StopBody();
    engine::Transform& t = transform();
    t.SetLocalScale({1, 1, 1});
    AudioController::Play(Sfx::PlayerSlide);
    // The pose is set but not _isSliding, so Update's slide timer will not end it; PlayerReset
    // does, and it also enables the throw button again.
    SetSlidingPose(true);
    // Starts 6.25 units below the centre and reaches it in 0.8 seconds at an even pace, about 7.8
    // units a second.
    t.SetPosition({0, -6.25f, 0});
    t.SetRotation(engine::Quaternion::Identity());
    engine::DOKill(t);
    engine::Tweens::Sequence().Append(
        engine::DOMove(t, {0, 0, t.position().z}, 0.8f).SetEase(engine::Ease::Linear));
}

void PlayerController::PlayerGameOver() {
    if (_thrownButton) _thrownButton->SetInteractable(false);
    StopBody();
    engine::Transform& t = transform();
    if (_diedToSnowball) {
        SetSlidingPose(true);
        engine::DOKill(t);
        // Adds a full turn to the present rotation, so the player ends facing as before.
        engine::Tweens::Sequence().Append(
            engine::DORotate(t, {0, 0, 360}, 0.6f, engine::RotateMode::WorldAxisAdd)
                .SetEase(engine::Ease::Linear));
    } else {
        AudioController::Play(Sfx::Splash);
        if (PoolController* pools = PoolController::Instance()) {
            if (engine::SceneObject* splash = pools->GetPooledObject(PoolType::Splash)) {
                splash->SetActive(true);
                splash->transform().SetPosition(t.position());
                if (WorldController* w = WorldController::Instance())
                    splash->SetParent(w->AmmoContainer(), true);
                if (auto* s = splash->GetComponent<Splash>()) s->Setup(sceneObject());
            }
        }
        engine::DOKill(t);
        // Shrinks x and y to a tenth; PlayerReset brings the scale back to 1.
        engine::Tweens::Sequence().Append(engine::DOScale(t, engine::Vector3{0.1f, 0.1f, 1}, 0.7f));
    }
}

// The save holds an index, which is turned into an item kind and then into that item's sprite; if
// the save, the assets or the renderer is missing, the current scarf stays.
void PlayerController::EquipShopItem() {
    SaveGameController* save = SaveGameController::Instance();
    AssetController* assets = AssetController::Instance();
    if (!save || !assets || !_scarfSprite) return;
    _scarfSprite->SetSprite(
        assets->ShopItem(ShopItemFromIndex(save->SaveGameData().CurrentEquippedShopItem)).GameSprite);
}

}  // namespace floe
