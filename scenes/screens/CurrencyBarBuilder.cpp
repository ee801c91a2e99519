#include "scenes/screens/CurrencyBarBuilder.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIViewCoin.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

void CurrencyBarBuilder::Build(engine::SceneObject* canvas, ScreensReferences& refs) {
    using K = ScreenKit;
    constexpr float kMargin = 40;
    engine::SceneObject* bar = K::Fill("HUD Currency Bar", canvas)->sceneObject();

    // The dark capsule with its coin at the left; the count sits right of the coin.
    engine::RectTransform* badge =
        K::Rect("Coin Counter", bar, {K::kTopRight, K::kTopRight, {300, 96}, {-kMargin, -kMargin}});
    engine::Image::Def look;
    look.sprite = engine::Sprite::Load("ui/hud_coin_badge.svg");
    look.type = engine::Image::Type::Sliced;
    look.border = {96, 48, 48, 48};
    look.raycastTarget = false;
    badge->sceneObject()->AddComponent<engine::Image>(look);
    K::LabelStyle count;
    count.fontSize = 54;
    count.color = K::kCoin;
    refs.coinText =
        K::Label("Coin Text", badge->sceneObject(), "0", {K::kRight, K::kRight, {196, 80}, {-18, 2}}, count);
    refs.coinView = badge->sceneObject()->AddComponent<UIViewCoin>(UIViewCoin::Def{refs.coinText});

    UIController* ui = refs.controller;
    refs.rewardVideoButton =
        K::TextButton("Reward Video Button", bar, K::ButtonLook::Primary, "FREE", "video",
                      {K::kTopRight, K::kTopRight, {300, 120}, {-kMargin, -kMargin - 96 - 18}}, 46);
    refs.rewardVideoButton->onClick().AddListener([ui] {
        if (ui->UIConfirm()) ui->UIConfirm()->RewardBasedVideoAdCurrency();
    });
}

}  // namespace floe
