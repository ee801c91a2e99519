/*
 * Takes a player with a chosen number of coins through the shop and checks the cards, buying,
 * equipping and paging. The coins go into a save file before the scene is built or are set
 * afterwards; the shop is then opened from the main menu, turned to a card and clicked. Results
 * are read from the card's text, the save data in memory and the file. Helpers count items from 1
 * like the card names, while the save data counts from 0, so "Shop Item (2)" is entry 1 of
 * OwnShopItemArray.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/game_flow/AssetController.h"
#include "game/presentation/ui/ShopItem.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"
#include "game/presentation/ui/UIShop.h"
#include "tests/game/presentation/ui_gate/GateFixture.h"

namespace {

using floe::ShopItem;
using floe::UIType;

// A player past the gate, on the main menu, with some fish.
class ShopTest : public floe::test::GateFixture {
  protected:
    void BuildWithCoins(int coins) {
        Options options;
        options.prepare = [this, coins] { WriteSave([coins](floe::SaveGameData& d) { d.Coin = coins; }); };
        Build(options);
    }
    void OpenShop() {
        RunFor(0.5f);  // the main menu settles first
        ClickOn("Shop Button");
        RunFor(0.5f);
        ASSERT_EQ(ui().ActiveUI(), UIType::Shop);
    }
    // Turns to the card of item `number` (1-based) with the page buttons, as a player would.
    void TurnTo(int number) {
        // CurrentPage starts at 0, so going to item 4 from the first page clicks three times and
        // stops at page 3. This turns forward only; a lower number than the current one clicks
        // nothing.
        while (_gate.shopPager->CurrentPage() + 1 < number)
            ClickOn("Shop Next Page Button");
        // The card has to glide into view before a mouse click can land on it.
        RunFor(0.5f);
    }
    ShopItem& Card(int number) { return *Get<ShopItem>("Shop Item (" + std::to_string(number) + ")"); }
    std::string Info(int number) { return Card(number).ItemInfoText()->text(); }
    // The badge is the parent of the price text, and it is hidden as a whole once the item is
    // owned.
    bool BadgeShown(int number) { return Card(number).PriceText()->sceneObject()->parent()->activeSelf(); }
    int Price(int number) {
        // Needs the asset controller, so a price can be asked for only after Build.
        return floe::AssetController::Instance()->ShopItem(floe::ShopItemFromIndex(number - 1)).Price;
    }
};

TEST_F(ShopTest, FiftyCardsAreClonedFromOneTemplate) {
    BuildWithCoins(0);
    const std::vector<engine::SceneObject*>& cards = _gate.shop->ShopItemContainerTransform()->children();
    ASSERT_EQ(cards.size(), 50u);
    ASSERT_EQ(_gate.shop->ShopItems().size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(cards[static_cast<size_t>(i)]->name(), "Shop Item (" + std::to_string(i + 1) + ")");
        // The card's name counts from 1 and its Index from 0: "Shop Item (1)" has Index 0.
        EXPECT_EQ(_gate.shop->ShopItems()[static_cast<size_t>(i)]->Index(), i);
    }
    EXPECT_EQ(_gate.shopPager->PageCount(), 50);
    EXPECT_EQ(_gate.shop->LastShopItemType(), floe::ShopItemType::ShopItem50);

    OpenShop();
    EXPECT_EQ(Card(1).TitleText()->text(), "Classic Red");
    EXPECT_EQ(Card(50).TitleText()->text(), "Prism Legend");
    EXPECT_EQ(Card(50).PriceText()->text(), std::to_string(Price(50)));
    EXPECT_TRUE(Card(50).ItemImage()->sprite()->path().ends_with("card_50.svg"))
        << Card(50).ItemImage()->sprite()->path();
}

TEST_F(ShopTest, ANewPlayerWearsTheFirstItemAndOwnsNoOther) {
    BuildWithCoins(0);
    OpenShop();
    EXPECT_EQ(Info(1), "EQUIPPED");
    EXPECT_FALSE(BadgeShown(1));
    for (int n : {2, 25, 50}) {
        EXPECT_EQ(Info(n), "TAP TO PURCHASE") << n;
        EXPECT_TRUE(BadgeShown(n)) << n;
    }
    EXPECT_EQ(Get<engine::Text>("Shop Page Text")->text(), "1 / 50");
}

// Buying takes exactly the price and does not wear the item; a second tap wears it.
TEST_F(ShopTest, CoinsEqualToThePriceBuyAndASecondTapEquips) {
    BuildWithCoins(0);
    const int price = Price(2);
    // The price is known only once the scene is built, so the coins are set here and not through
    // the save file.
    _game->SetCoin(price, 0);
    OpenShop();
    TurnTo(2);
    ClickOn("Shop Item (2)");
    EXPECT_EQ(saved().Coin, 0);
    EXPECT_TRUE(saved().OwnShopItemArray[1]);
    EXPECT_EQ(Info(2), "TAP TO EQUIP");
    EXPECT_FALSE(BadgeShown(2));
    EXPECT_EQ(Info(1), "EQUIPPED");
    floe::SaveGameData file = Reload();
    EXPECT_EQ(file.Coin, 0);
    EXPECT_TRUE(file.OwnShopItemArray[1]);
    // After the first tap the item is owned, but the file still has item 0 as the worn one.
    EXPECT_EQ(file.CurrentEquippedShopItem, 0);

    ClickOn("Shop Item (2)");
    EXPECT_EQ(saved().CurrentEquippedShopItem, 1);
    EXPECT_EQ(Info(2), "EQUIPPED");
    EXPECT_EQ(Info(1), "TAP TO EQUIP");
    EXPECT_EQ(Reload().CurrentEquippedShopItem, 1);
}

TEST_F(ShopTest, TooFewCoinsOpenThePurchaseMessageAndChangeNothing) {
    BuildWithCoins(0);
    // One coin short is the closest case that has to be refused.
    _game->SetCoin(Price(2) - 1, 0);
    OpenShop();
    TurnTo(2);
    ClickOn("Shop Item (2)");
    EXPECT_EQ(ui().ActiveUI(), UIType::Info);
    EXPECT_EQ(Get<engine::Text>("Info Title")->text(), "Purchase");
    EXPECT_EQ(saved().Coin, Price(2) - 1);
    EXPECT_FALSE(saved().OwnShopItemArray[1]);
    EXPECT_FALSE(Reload().OwnShopItemArray[1]);
    EXPECT_EQ(Info(2), "TAP TO PURCHASE");
}

TEST_F(ShopTest, TappingTheWornCardDoesNothing) {
    BuildWithCoins(30);
    OpenShop();
    saved().Score = 99;  // a change no one has saved yet
    ClickOn("Shop Item (1)");
    // A save triggered by the tap would have carried the 99 into the file, so finding 0 shows that
    // nothing was written.
    EXPECT_EQ(Reload().Score, 0);
    EXPECT_EQ(saved().Coin, 30);
    EXPECT_EQ(Info(1), "EQUIPPED");
}

TEST_F(ShopTest, ResettingTheGameMakesTheFirstItemWornAgain) {
    Options options;
    options.prepare = [this] {
        WriteSave([](floe::SaveGameData& d) {
            // Entry 4 is the card "Shop Item (5)".
            d.OwnShopItemArray[4] = true;
            d.CurrentEquippedShopItem = 4;
        });
    };
    Build(options);
    // The reset comes after the cards were built, so they have to follow the save data when the
    // shop is opened.
    saved().ResetGame();
    OpenShop();
    EXPECT_EQ(Info(1), "EQUIPPED");
    EXPECT_EQ(Info(5), "TAP TO PURCHASE");
}

TEST_F(ShopTest, LeavingTheShopTurnsBackToTheFirstCard) {
    BuildWithCoins(0);
    OpenShop();
    TurnTo(4);
    EXPECT_EQ(Get<engine::Text>("Shop Page Text")->text(), "4 / 50");
    ClickOn("Shop Back Button");
    RunFor(0.5f);
    EXPECT_EQ(ui().ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(_gate.shopPager->CurrentPage(), 0);
    // The page number alone could be right while the cards are still elsewhere, so the container's
    // position is checked too, to within half a unit.
    EXPECT_NEAR(_gate.shopPager->ContainerRectTransform()->anchoredPosition().x,
                _gate.shopPager->PagePositions()[0].x, 0.5f);
    OpenShop();
    EXPECT_TRUE(OnScreen("Shop Item (1)"));
    EXPECT_EQ(Get<engine::Text>("Shop Page Text")->text(), "1 / 50");
}

TEST_F(ShopTest, FirstAndLastPagesLookFinished) {
    BuildWithCoins(1250);
    OpenShop();
    ExpectLooksLike("shop_first_540x960");
    // Jumps to card 50 without gliding past the ones between.
    _gate.shopPager->LastPageNoAnimation();
    RunFor(0.5f);
    ExpectLooksLike("shop_last_540x960");
}

}  // namespace
