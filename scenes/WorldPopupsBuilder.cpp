#include "scenes/WorldPopupsBuilder.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "game/kit/animation/PoolWorldUIGameObjectAnimator.h"
#include "game/kit/animation/PoolWorldUIImageAndTextAnimator.h"
#include "game/play/game_flow/GameController.h"
#include "scenes/SceneStyle.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// ---- designer values of the popups ----------------------------------------------------------------------
// World units throughout (the world canvas's unit is the world's).
// At full size the number stands about as tall as the HUD's score label, on a phone as in a window.
constexpr Vector2 kPopupSize{1.4f, 0.6f};
constexpr Vector2 kIconSize{0.5f, 0.5f};
constexpr float kPopupFontSize = 0.6f;
constexpr const char* kScoreText = "+1";  // a hit scores one point
constexpr const char* kFishText = "+1";   // a fish is one coin
// Just above the head of a penguin or the top of a fish, so the popup never hides what it is about.
constexpr Vector3 kScoreOffset{0, 0.7f, 0};
constexpr Vector3 kFishOffset{0, 0.45f, 0};
// The popup pops in from smaller, holds and fades out before it goes back to its pool. It does not
// drift: a drift draws its random extra offset from the game's random source, so every popup would change
// the course of a seeded game (the bot's runs, the screenshots) after it.
constexpr float kRestScale = 0.7f;
constexpr float kScoreSeconds = 0.9f;
constexpr float kFishSeconds = 1.0f;

// `ink` is the text's colour: the popup fades out in it, so the number stays legible to the end.
PoolWorldUIAnimator::Def PopupAnimation(float seconds, engine::Color ink) {
    PoolWorldUIAnimator::Def d;
    d.totalDuration = seconds;
    // Grows to full size in the first fifth of its life and fades out over the second half.
    d.scaleEnabled = true;
    d.scale = {1, 1, 1};
    d.scaleEase = engine::Ease::OutBack;
    d.scaleDuration = {0, seconds * 0.2f};
    d.colorEnabled = true;
    d.color = engine::Color{ink.r, ink.g, ink.b, 0};
    d.colorEase = engine::Ease::InQuad;
    d.colorDuration = {seconds * 0.55f, seconds};
    PoolWorldUIAnimator::ValidateWindows(d);
    return d;
}

// The popup's rectangle with an icon on the left and the text beside it.
SceneObject* PopupBody(const std::string& name, SceneObject* parent, const std::string& icon,
                       engine::Color iconColor, const char* text, engine::Color textColor) {
    SceneObject* o = SceneObject::CreateWithRect(name, parent);
    o->rectTransform()->SetSizeDelta(kPopupSize);
    o->transform().SetLocalScale({kRestScale, kRestScale, 1});
    ScreenPlacement iconAt;
    iconAt.anchor = ScreenKit::kLeft;
    iconAt.pivot = ScreenKit::kLeft;
    iconAt.size = kIconSize;
    ScreenKit::Picture("Icon", o, icon, iconAt, iconColor);
    ScreenPlacement textAt;
    textAt.anchor = ScreenKit::kRight;
    textAt.pivot = ScreenKit::kRight;
    textAt.size = {kPopupSize.x - kIconSize.x, kPopupSize.y};
    ScreenLabelStyle style;
    style.fontSize = kPopupFontSize;
    style.color = textColor;
    style.alignment = engine::TextAnchor::MiddleLeft;  // the number right beside its icon
    ScreenKit::Label("Text", o, text, textAt, style);
    return o;
}

SceneObject* BuildScorePopup(SceneObject* parent) {
    // Dark ink on the pale floe, with a sparkle in snowball blue: the hit landed.
    SceneObject* o =
        PopupBody("Score Popup", parent, "world/sparkle.svg", style::kPrimary, kScoreText, style::kInk);
    o->AddComponent<PoolWorldUIImageAndTextAnimator>(PopupAnimation(kScoreSeconds, style::kInk));
    return o;
}

SceneObject* BuildFishPopup(SceneObject* parent) {
    // The currency's own icon and gold, as on the coin counter the fish goes to.
    SceneObject* o =
        PopupBody("Fish Popup", parent, "ui/coin.svg", style::kLight, kFishText, style::kFishShade);
    PoolWorldUIGameObjectAnimator::Def d;
    static_cast<PoolWorldUIAnimator::Def&>(d) = PopupAnimation(kFishSeconds, style::kFishShade);
    d.returnPoolType = PoolType::WorldUIGameObject;
    o->AddComponent<PoolWorldUIGameObjectAnimator>(d);
    return o;
}

}  // namespace

const WorldPopupPrefabs& PopupPrefabs() {
    static const WorldPopupPrefabs prefabs{
        engine::Prefab("Score Popup", BuildScorePopup),
        engine::Prefab("Fish Popup", BuildFishPopup),
    };
    return prefabs;
}

void ShowScorePopup(SceneObject* penguin) {
    if (GameController* game = GameController::Instance())
        game->DisplayWorldUIImageAndTextAndPool(penguin, kScoreOffset, kScoreText);
}

void ShowFishPopup(SceneObject* fish) {
    if (GameController* game = GameController::Instance())
        game->DisplayWorldUIGameObjectAndPool(PoolType::WorldUIGameObject, game->PoolWorldUIContainer(), fish,
                                              kFishOffset, kFishText);
}

}  // namespace floe
