/*
 * Builds the row of item cards, finds the pager they sit in, optionally adds a world object per
 * item, and carries out purchases and equipping. Awake collects the cards, and Start relies on
 * that list when it sets up the Custom display. InteractItem changes the saved data first and then
 * refreshes the cards, and the coin count or the player, from it. Update polls the pager's page
 * against _shownPage, so a swipe needs no callback into the shop.
 */
#include "game/presentation/ui/UIShop.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/ShopItem.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIInfo.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"

namespace floe {

namespace {
constexpr float kCoinCountSeconds = 0.2f;
}

UIShop::UIShop(const Def& def)
    : UIScreen(UIType::Shop),
      _shopItemContainerTransform(def.shopItemContainerTransform),
      _shopItemDisplay(def.shopItemDisplay),
      _lastShopItemType(def.lastShopItemType),
      _coinText(def.coinText),
      _pageText(def.pageText) {}

// Gives null when there is no screen controller, and also when its shop screen is null or of
// another class, because the dynamic_cast then yields null.
UIShop* UIShop::Current() {
    UIController* ui = UIController::Instance();
    return ui ? dynamic_cast<UIShop*>(ui->UIShop()) : nullptr;
}

void UIShop::Awake() {
    UIScreen::Awake();
    if (!_shopItemContainerTransform) {
        Debug::LogError("UIShop - no card container is set");
        return;
    }
    engine::SceneObject* container = _shopItemContainerTransform;
    engine::SceneObject* card = container->childCount() == 1 ? container->firstChild() : nullptr;
    // Cloning needs a lone child that really is a card. If ShopItemIndex gives 4, the loop makes
    // four clones, "Shop Item (2)" to "Shop Item (5)", for five cards in all.
    if (card && card->GetComponent<ShopItem>()) {
        for (int i = 1; i <= ShopItemIndex(_lastShopItemType); ++i) {
            engine::SceneObject* copy = engine::Instantiate(card, container);
            if (!copy) break;  // logged by Instantiate: the template was not built from a prefab
            copy->SetName("Shop Item (" + std::to_string(i + 1) + ")");
        }
    }
    // Collected after the cloning so that template and clones are both listed, in child order.
    // Children without a ShopItem are left out, and the size of this list is the total in the page
    // label.
    _shopItemArray.clear();
    for (engine::SceneObject* child : container->children())
        if (ShopItem* item = child->GetComponent<ShopItem>()) _shopItemArray.push_back(item);
}

void UIShop::Start() {
    _uiScrollRectSnapScroll = GetComponentInChildren<UIScrollRectSnapScroll>(true);
    if (_shopItemDisplay == ShopItemDisplayType::Custom) {
        WorldController* controller = WorldController::Instance();
        engine::SceneObject* world = controller ? controller->WorldTransform() : nullptr;
        engine::SceneObject* holder = engine::SceneObject::Create(kCustomContainerName, world);
        holder->SetAsLastSibling();
        AssetController* assets = AssetController::Instance();
        const int last = ShopItemIndex(_lastShopItemType);
        // Filled with nulls first so that slot k stays tied to item k and a page number can index
        // it directly. If item 2 has no prefab, slot 2 remains null and its page shows no world
        // object, while item 3 still lands in slot 3.
        _customShopItemArray.assign(static_cast<size_t>(last) + 1, nullptr);
        for (int k = 0; k <= last && assets; ++k) {
            const ShopItemData& data = assets->ShopItem(ShopItemFromIndex(k));
            if (!data.GameObjectPrefab) continue;
            engine::SceneObject* object = data.GameObjectPrefab->Instantiate(holder);
            if (!object) continue;
            object->SetName("Shop Item (" + std::to_string(k + 1) + ")");
            object->transform().SetPosition(data.GameObjectPosition);
            // Objects start hidden; DisplayCustomShopItem later activates the one for the current
            // page.
            object->SetActive(false);
            _customShopItemArray[static_cast<size_t>(k)] = object;
        }
        for (ShopItem* item : _shopItemArray)
            if (item->ItemImage()) item->ItemImage()->sceneObject()->SetActive(false);
    }
    EquipShopItem();
}

void UIShop::Update() {
    // The page label and the Custom world object follow the page a swipe or a page button lands on.
    if (!_uiScrollRectSnapScroll || _uiScrollRectSnapScroll->CurrentPage() == _shownPage) return;
    // Also stores the page in _shownPage, which ends the mismatch tested above; without that this
    // branch would run every frame.
    UpdatePageText();
    // A page change while another screen is active must not bring a shop object into the world.
    if (_shopItemDisplay == ShopItemDisplayType::Custom && UIController::Instance() &&
        UIController::Instance()->ActiveUI() == UIType::Shop)
        DisplayCustomShopItem();
}

void UIShop::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    // Runs after DisplayProtocol because UpdateAllDisplay passes over cards that are not active in
    // the hierarchy at that moment.
    UpdateAllDisplay();
}

void UIShop::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    // Rewinds so that the next opening starts at the first card. UpdatePageText below then records
    // that page, so Update does not take the rewind for a swipe.
    if (_uiScrollRectSnapScroll) _uiScrollRectSnapScroll->FirstPageNoAnimation();
    HideAllCustomShopItem();
    UpdatePageText();
}

void UIShop::UpdateAllDisplay() {
    for (ShopItem* item : _shopItemArray) {
        if (!item->sceneObject()->activeInHierarchy()) continue;
        item->UpdateDisplay();
        item->UpdateItemInfoDisplay();
    }
    EquipShopItem();
    DisplayCustomShopItem();
    UpdateCoinText();
    UpdatePageText();
}

void UIShop::UpdateItemInfoDisplay() {
    for (ShopItem* item : _shopItemArray)
        if (item->sceneObject()->activeInHierarchy()) item->UpdateItemInfoDisplay();
}

void UIShop::HideAllCustomShopItem() {
    if (_shopItemDisplay != ShopItemDisplayType::Custom) return;
    for (engine::SceneObject* object : _customShopItemArray)
        if (object) object->SetActive(false);
}

void UIShop::DisplayCustomShopItem() {
    if (_shopItemDisplay != ShopItemDisplayType::Custom) return;
    // Hiding everything first keeps at most one object visible, whichever page was shown before.
    HideAllCustomShopItem();
    if (!_uiScrollRectSnapScroll) return;
    const int page = _uiScrollRectSnapScroll->CurrentPage();
    if (page >= 0 && page < static_cast<int>(_customShopItemArray.size()) &&
        _customShopItemArray[static_cast<size_t>(page)])
        _customShopItemArray[static_cast<size_t>(page)]->SetActive(true);
}

void UIShop::EquipShopItem() {
    if (PlayerController* player = PlayerController::Instance()) player->EquipShopItem();
}

// A purchase does not equip the item: wearing it takes a second call, which then finds the slot
// owned.
void UIShop::InteractItem(int index) {
    SaveGameController* save = SaveGameController::Instance();
    if (!save) return;
    if (index < 0 || index >= kShopItemCount) {
        Debug::LogError("UIShop - there is no shop item " + std::to_string(index));
        return;
    }
    SaveGameData& saved = save->SaveGameData();
    const size_t slot = static_cast<size_t>(index);
    if (!saved.OwnShopItemArray[slot]) {
        AssetController* assets = AssetController::Instance();
        GameController* game = GameController::Instance();
        // Checked before anything is changed, so a missing controller cannot leave an item owned
        // but unpaid.
        if (!assets || !game) {
            Debug::LogError("UIShop - cannot sell without the asset and game controllers");
            return;
        }
        const int32_t price = assets->ShopItem(ShopItemFromIndex(index)).Price;
        // Having exactly the price is enough: 500 coins buy an item priced 500, while 499 lead to
        // the failure message and leave the save untouched.
        if (saved.Coin < price) {
            if (UIController* ui = UIController::Instance())
                if (floe::UIInfo* info = ui->UIInfo()) info->FailedShopItemPurchase();
            return;
        }
        saved.OwnShopItemArray[slot] = true;
        game->RemoveCoin(price, kCoinCountSeconds);  // saves the file with the new ownership
        UpdateItemInfoDisplay();
        UpdateCoinText();
    } else if (index != saved.CurrentEquippedShopItem) {
        saved.CurrentEquippedShopItem = index;
        // No coins move on this path, so it has to save by itself.
        save->SaveGame();
        // Refreshes all active cards, since the card worn until now changes state along with the
        // tapped one.
        UpdateItemInfoDisplay();
        EquipShopItem();
    }
}

void UIShop::UpdateCoinText() {
    SaveGameController* save = SaveGameController::Instance();
    if (_coinText && save)
        _coinText->SetText(GameController::NumberToStringCommaNumber(save->SaveGameData().Coin));
}

void UIShop::UpdatePageText() {
    const int page = _uiScrollRectSnapScroll ? _uiScrollRectSnapScroll->CurrentPage() : 0;
    // Without a pager the label falls back to page 1, but -1 is stored, which matches no real
    // page, so Update still refreshes once a pager exists.
    _shownPage = _uiScrollRectSnapScroll ? page : -1;
    if (_pageText)
        _pageText->SetText(std::to_string(page + 1) + " / " + std::to_string(_shopItemArray.size()));
}

}  // namespace floe
