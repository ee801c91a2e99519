#pragma once
// One card of the shop: the item's title, picture and price, and a line that says what a tap does. The
// price label sits on a price badge (the label's parent), shown only while the item is not owned. The
// card's position among its parent's children, taken on creation, is its item number.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace floe {

class ShopItem final : public engine::Component {
  public:
    struct Def {
        engine::Text* titleText = nullptr;
        engine::Image* itemImage = nullptr;
        engine::Text* priceText = nullptr;
        engine::Text* itemInfoText = nullptr;
    };
    ShopItem() : ShopItem(Def{}) {}
    explicit ShopItem(const Def& def);

    // Title, picture and price from the item's data.
    void UpdateDisplay();
    // Price badge and info line from the saved ownership and the worn item.
    void UpdateItemInfoDisplay();
    // The card's tap: buy, equip or nothing, decided by the shop.
    void InteractItem();

    int Index() const { return _index; }
    engine::Image* ItemImage() const { return _itemImage; }
    engine::Text* TitleText() const { return _titleText; }
    engine::Text* PriceText() const { return _priceText; }
    engine::Text* ItemInfoText() const { return _itemInfoText; }

    static constexpr const char* _equippedConstant = "EQUIPPED";
    static constexpr const char* _tapToEquipConstant = "TAP TO EQUIP";
    static constexpr const char* _tapToPurchaseConstant = "TAP TO PURCHASE";

  protected:
    void Awake() override;

  private:
    engine::Text* _titleText;
    engine::Image* _itemImage;
    engine::Text* _priceText;
    engine::Text* _itemInfoText;
    int _index = 0;
};

}  // namespace floe
