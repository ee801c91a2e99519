/*
 * Fills one shop card and passes its taps on. UpdateDisplay reads the item's data from the asset
 * controller, UpdateItemInfoDisplay reads the saved ownership, and InteractItem hands the card's
 * index to the shop. They all rely on the index taken in Awake, so the cards must already stand in
 * item order when they are created. Nothing here refreshes the card by itself, so the update
 * methods have to be called after a change.
 */
#include "game/presentation/ui/ShopItem.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/UIShop.h"

namespace floe {

ShopItem::ShopItem(const Def& def)
    : _titleText(def.titleText),
      _itemImage(def.itemImage),
      _priceText(def.priceText),
      _itemInfoText(def.itemInfoText) {}

void ShopItem::Awake() {
    _index = sceneObject()->GetSiblingIndex();
}

void ShopItem::UpdateDisplay() {
    AssetController* assets = AssetController::Instance();
    // A card beyond the last item keeps whatever its labels already show.
    if (!assets || _index < 0 || _index >= kShopItemCount) return;
    const ShopItemData& data = assets->ShopItem(ShopItemFromIndex(_index));
    if (_titleText) _titleText->SetText(data.Title);
    if (_itemImage) _itemImage->SetSprite(data.Sprite);
    if (_priceText) _priceText->SetText(std::to_string(data.Price));
}

void ShopItem::UpdateItemInfoDisplay() {
    SaveGameController* save = SaveGameController::Instance();
    if (!save || _index < 0 || _index >= kShopItemCount) return;
    const SaveGameData& saved = save->SaveGameData();
    const bool owned = saved.OwnShopItemArray[static_cast<size_t>(_index)];
    // The parent is switched, so the badge disappears together with its label; a label without a
    // parent stays as it is.
    if (_priceText && _priceText->sceneObject()->parent())
        _priceText->sceneObject()->parent()->SetActive(!owned);
    if (!_itemInfoText) return;
    // Ownership is tested first, so an item that is not owned never reads as equipped.
    if (!owned)
        _itemInfoText->SetText(_tapToPurchaseConstant);
    else if (_index == saved.CurrentEquippedShopItem)
        _itemInfoText->SetText(_equippedConstant);
    else
        _itemInfoText->SetText(_tapToEquipConstant);
}

void ShopItem::InteractItem() {
    UIShop* shop = UIShop::Current();
    // With no current shop, the card looks for one among its ancestors.
    if (!shop) shop = GetComponentInParent<UIShop>();
    if (!shop) {
        Debug::LogError("ShopItem " + sceneObject()->name() + " - there is no shop to buy from");
        return;
    }
    shop->InteractItem(_index);
}

}  // namespace floe
