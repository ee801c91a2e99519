/*
 * Builds the shop screen around a single card template. The first card goes into a container
 * inside a clipped window, and UIShop receives that container to fill it with the items on sale.
 * The scroll rect and the snap pager are added to the window afterwards, so the pager finds the
 * full set of cards. The page buttons serve both the pager and the key focus, while the back
 * button goes to the UIController passed in.
 */
#include "scenes/gate/ShopBuilder.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/ShopItem.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"
#include "game/presentation/ui/UIShop.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

using K = ScreenKit;

// The card art is 256 x 320, shown evenly scaled; its round stage (centre 42 px above the middle, radius
// 86) holds the scarf picture.
constexpr float kCardScale = 600.0f / 256;
// 600 / 256 = 2.34375, which makes the card 600 x 750.
constexpr engine::Vector2 kCardSize{256 * kCardScale, 320 * kCardScale};
// Leaves 40 units beside the card on each side and 75 above and below it.
constexpr engine::Vector2 kPageSize{680, 900};
constexpr engine::Image::Border kBadgeBorder{88, 44, 44, 44};

// One card: the template the shop clones for every item on sale.
engine::SceneObject* BuildCard(engine::SceneObject* parent) {
    engine::RectTransform* rt = K::Rect("Shop Item (1)", parent, {K::kCenter, K::kCenter, kCardSize});
    engine::SceneObject* card = rt->sceneObject();
    engine::Image::Def face;
    face.sprite = engine::Sprite::Load("ui/shop_card.svg");
    card->AddComponent<engine::Image>(face);
    // The button sits on the card's root, so the whole face is the tap target.
    engine::Button* button = card->AddComponent<engine::Button>();

    ShopItem::Def item;
    // The stage's diameter is 86 x 2.34375 x 2, about 403 units; 92% of it makes the picture about
    // 371 and leaves a rim of some 16 units all round. The picture is raised by 42 x 2.34375,
    // about 98, to sit on the stage's centre.
    const float stage = 86 * kCardScale * 2 * 0.92f;
    item.itemImage = K::Picture("Item Image", card, "world/scarves/card_01.svg",
                                {K::kCenter, K::kCenter, {stage, stage}, {0, 42 * kCardScale}});
    K::LabelStyle title;
    title.fontSize = 62;
    item.titleText = K::Label("Item Title", card, "", {K::kCenter, K::kCenter, {540, 90}, {0, -125}}, title);

    // The badge's coin sits in its left border; drawn 1.25 times the art's size so the coin stays round.
    engine::RectTransform* badge =
        K::Rect("Price Badge", card, {K::kCenter, K::kCenter, {330, 110}, {0, -210}});
    engine::Image::Def badgeLook;
    badgeLook.sprite = engine::Sprite::Load("ui/price_badge.svg");
    badgeLook.type = engine::Image::Type::Sliced;
    badgeLook.border = kBadgeBorder;
    // A multiplier of 0.8 draws the borders at 1 / 0.8 = 1.25 times their size: the left one
    // becomes 88 x 1.25 = 110 units, as wide as the badge is high. Change the badge's height and
    // this has to change with it.
    badgeLook.pixelsPerUnitMultiplier = 0.8f;
    // The badge takes no pointer hits, so a tap on the price reaches the card.
    badgeLook.raycastTarget = false;
    badge->sceneObject()->AddComponent<engine::Image>(badgeLook);
    K::LabelStyle price;
    price.fontSize = 60;
    // Right of the badge's coin.
    item.priceText =
        K::Label("Price Text", badge->sceneObject(), "", {K::kCenter, K::kCenter, {200, 90}, {50, 4}}, price);

    K::LabelStyle info;
    info.fontSize = 38;
    info.color = K::kBlueLip;
    item.itemInfoText = K::Label("Item Info", card, "", {K::kCenter, K::kCenter, {540, 60}, {0, -295}}, info);

    // Added once the picture and labels exist, as the Def carries their pointers. The listener
    // captures the ShopItem made in this same call, so a card built here acts on its own item.
    ShopItem* shopItem = card->AddComponent<ShopItem>(item);
    button->onClick().AddListener([shopItem] { shopItem->InteractItem(); });
    return card;
}

// Made on the first call and kept until the program ends, so the reference stays valid for every
// caller.
const engine::Prefab& CardPrefab() {
    static const engine::Prefab prefab("Shop Item", BuildCard);
    return prefab;
}

// Both buttons sit at y = 40, the centre line of the page view. The name matters beyond display:
// Build finds the button's icon as a child called by this name plus " Icon".
engine::Button* PageButton(engine::SceneObject* panel, const std::string& name, const std::string& icon,
                           float x) {
    return K::RoundButton(name, panel, icon, {K::kCenter, K::kCenter, {130, 130}, {x, 40}});
}

}  // namespace

UIShop* ShopBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, UIController* ui,
                           const ShopBuildDef& def) {
    engine::SceneObject* screen = K::Screen("Shop Screen", canvas, animator);
    // From top to bottom the panel holds the title (665 to 535), the page view (490 to -410), the
    // page number (-435 to -505) and the back button (-525 to -675). The gaps are small, so a
    // taller page view needs the rows below it moved.
    engine::SceneObject* panel =
        K::Panel("Shop Panel", screen, {K::kCenter, K::kCenter, {920, 1480}, {0, -60}})->sceneObject();
    K::LabelStyle title;
    title.fontSize = 100;
    K::Label("Shop Title", panel, "SHOP", {K::kCenter, K::kCenter, {800, 130}, {0, 600}}, title);

    // The page view: a clipped window one card wide; the cards are its pages.
    engine::RectTransform* view =
        K::Rect("Shop Item Scroll View", panel, {K::kCenter, K::kCenter, kPageSize, {0, 40}});
    engine::Image::Def catcher;  // takes drags that start between the cards
    catcher.color = engine::Color::Clear();
    view->sceneObject()->AddComponent<engine::Image>(catcher);
    // Clips the cards to the window, so the neighbouring pages stay hidden until they are scrolled
    // in.
    view->sceneObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* container =
        K::Rect("Shop Item Container", view->sceneObject(), {K::kCenter, K::kCenter, kPageSize});
    // The first card must be in place before UIShop is added, since the shop makes the others from
    // it.
    CardPrefab().Instantiate(container->sceneObject());

    K::LabelStyle page;
    page.fontSize = 44;
    page.weight = engine::FontWeight::Medium;
    engine::Text* pageText =
        K::Label("Shop Page Text", panel, "1 / 1", {K::kCenter, K::kCenter, {400, 70}, {0, -470}}, page);

    // The shop clones its cards before the page view counts them.
    UIShop::Def shop;
    shop.shopItemContainerTransform = container->sceneObject();
    shop.shopItemDisplay = def.shopItemDisplay;
    shop.lastShopItemType = def.lastShopItemType;
    shop.pageText = pageText;
    UIShop* uiShop = screen->AddComponent<UIShop>(shop);

    // These reach 20 units into the page view on each side, but the resting card ends at 300 and
    // the buttons start at 320, so they don't cover it.
    engine::Button* previous = PageButton(panel, "Shop Previous Page Button", "chevron_left", -385);
    engine::Button* next = PageButton(panel, "Shop Next Page Button", "chevron_right", 385);
    engine::ScrollRect::Def scroll;
    scroll.content = container;
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.inertia = false;  // the pager glides the cards itself
    view->sceneObject()->AddComponent<engine::ScrollRect>(scroll);
    UIScrollRectSnapScroll::Def pager;
    pager.fastSwipeThresholdTime = def.fastSwipeThresholdTime;
    pager.previousPageButton = previous;
    pager.nextPageButton = next;
    pager.childType = UIScrollRectSnapScroll::ChildType::Image;
    // The lookup goes by name and its result is used at once, so renaming a button means changing
    // the string here too.
    pager.previousPageButtonChildImage =
        previous->sceneObject()->FindChild("Shop Previous Page Button Icon")->GetComponent<engine::Image>();
    pager.nextPageButtonChildImage =
        next->sceneObject()->FindChild("Shop Next Page Button Icon")->GetComponent<engine::Image>();
    UIScrollRectSnapScroll* snap = view->sceneObject()->AddComponent<UIScrollRectSnapScroll>(pager);
    previous->onClick().AddListener([snap] { snap->PreviousPage(); });
    next->onClick().AddListener([snap] { snap->NextPage(); });

    // The card on show has the focus; left and right turn the pages.
    engine::SelectionScope::Def keys;
    // The focus is on the container rather than on one card, so it stays valid whichever page is
    // showing.
    keys.firstSelected = container->sceneObject();
    keys.previousButton = previous;
    keys.nextButton = next;
    screen->AddComponent<engine::SelectionScope>(keys);

    engine::Button* back = K::TextButton("Shop Back Button", panel, K::ButtonLook::Primary, "BACK", "back",
                                         {K::kCenter, K::kCenter, {720, 150}, {0, -600}}, 50);
    // The captured controller must outlive this screen.
    back->onClick().AddListener([ui] { ui->UIHide(); });
    return uiShop;
}

}  // namespace floe
