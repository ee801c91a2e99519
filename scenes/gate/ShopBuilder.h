#pragma once
// The shop screen: a panel with the title, a snap-scrolling page view with one card per item (the first
// card is built from a prefab and the shop clones it for the others), page buttons either side, the page
// number and the back button.

#include "game/play/game_flow/DataAssets.h"
#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

class UIController;
class UIShop;

struct ShopBuildDef {
    ShopItemType lastShopItemType = ShopItemType::ShopItem50;
    ShopItemDisplayType shopItemDisplay = ShopItemDisplayType::Default;
    float fastSwipeThresholdTime = 0.3f;
};

class ShopBuilder {
  public:
    static UIShop* Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, UIController* ui,
                         const ShopBuildDef& def);
};

}  // namespace floe
