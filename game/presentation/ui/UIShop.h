#pragma once
// The shop: fifty scarves bought with fish and worn by the player in play. Each item has a card (one per
// page of a snap-scrolling page view, in item order); tapping a card buys the item when it is not owned,
// wears it when it is owned but not worn, and does nothing when it is worn. Ownership, the worn item and
// the coins are saved. A full screen of the screen protocol (Shop), reached from the main menu.
//
// The designer gives the card container one template card (built from a prefab); on creation the shop
// clones it once for every further item on sale, naming the clones "Shop Item (2)", "Shop Item (3)", ...
// With any other number of cards the designer's cards are used as they are.
// In the Custom display mode each item also has a world object, shown for the card on screen.

#include <vector>

#include "game/kit/types/GameEnums.h"
#include "game/play/game_flow/DataAssets.h"
#include "game/presentation/ui/UIScreen.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace floe {

class ShopItem;
class UIScrollRectSnapScroll;

class UIShop final : public UIScreen {
  public:
    using ShopItemType = floe::ShopItemType;
    using ShopItemDisplayType = floe::ShopItemDisplayType;

    struct Def {
        engine::SceneObject* shopItemContainerTransform = nullptr;  // the cards' parent
        ShopItemDisplayType shopItemDisplay = ShopItemDisplayType::Default;
        ShopItemType lastShopItemType = ShopItemType::ShopItem2;  // items 1 ... this one are on sale
        engine::Text* coinText = nullptr;                         // the shop's count of the player's fish
        engine::Text* pageText = nullptr;                         // "3 / 50" under the cards
    };
    UIShop() : UIShop(Def{}) {}
    explicit UIShop(const Def& def);

    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;

    // The purchase or equip decision for item `index`.
    void InteractItem(int index);
    // Dresses the player in the saved worn item.
    void EquipShopItem();
    void UpdateAllDisplay();
    void DisplayCustomShopItem();
    void HideAllCustomShopItem();

    // The screen controller's shop, when there is one.
    static UIShop* Current();

    engine::SceneObject* ShopItemContainerTransform() const { return _shopItemContainerTransform; }
    UIScrollRectSnapScroll* ScrollRectSnapScroll() const { return _uiScrollRectSnapScroll; }
    ShopItemDisplayType ShopItemDisplay() const { return _shopItemDisplay; }
    ShopItemType LastShopItemType() const { return _lastShopItemType; }
    const std::vector<ShopItem*>& ShopItems() const { return _shopItemArray; }
    const std::vector<engine::SceneObject*>& CustomShopItems() const { return _customShopItemArray; }

    static constexpr const char* kCustomContainerName = "UI Shop Item Custom Container";

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void UpdateItemInfoDisplay();
    void UpdateCoinText();
    void UpdatePageText();

    engine::SceneObject* _shopItemContainerTransform;
    UIScrollRectSnapScroll* _uiScrollRectSnapScroll = nullptr;
    ShopItemDisplayType _shopItemDisplay;
    ShopItemType _lastShopItemType;
    std::vector<ShopItem*> _shopItemArray;
    std::vector<engine::SceneObject*> _customShopItemArray;
    engine::Text* _coinText;
    engine::Text* _pageText;
    int _shownPage = -1;
};

}  // namespace floe
