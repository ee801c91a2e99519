#pragma once
// Builds the age and privacy gate, the shop and the tutorial into the screens' canvas and hands them to
// the UI controller. Call it inside the scene's build (a construction scope), after BuildScreens, with the
// asset controller in the scene (the shop's cards read the item data).
//
//   UI Canvas
//     ... full screens ..., Shop Screen, HUD Currency Bar, ... overlays ..., Tutorial Screen, Pause Screen,
//     ..., Privacy Gate (last: it covers everything while it asks)
//
// The gate shows the first screen once the player is past it, so the screens' own first-screen step
// (UIFirstScreen) is switched off here.
//
// Every button has its own name for the bot: the gate's "Month Dropdown" (its list items are "Item 0"
// ... "Item 11" under "Viewport/Content" once opened), "Day Input Field", "Year Input Field",
// "Personal Data Toggle", "Privacy Policy Button", "Submit Button" (the landscape copies carry a
// "Landscape " prefix); the shop's cards "Shop Item (1)" ... "Shop Item (50)", "Shop Previous Page
// Button", "Shop Next Page Button", "Shop Back Button"; the tutorial's "Previous Page Button",
// "Next Page Button", "Tutorial Play Button" and the practice buttons "Tutorial Throw Button" and
// "Tutorial Slide Button".
//
// Going through them by the event system, as the bot does:
//   gate      click "Month Dropdown", then the opened list's "Viewport/Content/Item N" (N = month - 1; a
//             Button, so Press() or a click); for "Year Input Field" and then "Day Input Field": click
//             the field, type (text input) and press Return, or ActivateInputField, SetText,
//             DeactivateInputField (the gate reads a field when its editing ends); then click
//             "Submit Button", which is interactable once the date is a real one.
//   tutorial  opens over the HUD; each page shows "Next Page Button" once its task is done: the
//             steering page when joystick 0 has input (a held WASD key, or after a short read when the
//             joystick does not take input during the tutorial), "Tutorial Throw Button" and "Tutorial
//             Slide Button" on their pages, the other pages after a short read; "Tutorial Play Button"
//             on the last page ends it.
//   shop      from the main menu's "Shop Button"; a card takes taps while its page is shown: click
//             "Shop Next Page Button" (the glide takes about 0.3 s) up to the card, tap it to buy, tap
//             it again to wear it; "Shop Back Button" leaves.

#include "game/kit/types/GameEnums.h"
#include "game/play/game_flow/DataAssets.h"
#include "game/presentation/ui/UITutorial.h"

namespace floe {

class AdController;
class UIPrivacyController;
class UIScrollRectSnapScroll;
class UIShop;
struct ScreensReferences;

struct GateShopTutorialDef {
    // ---- gate
    AgeRangeType debugAgeRangeType = AgeRangeType::EighteenAndOlder;
    // ---- shop
    ShopItemType lastShopItemType = ShopItemType::ShopItem50;
    ShopItemDisplayType shopItemDisplay = ShopItemDisplayType::Default;
    // A flick of the cards shorter than this turns one page; a slower drag lands on the nearest card.
    float shopFastSwipeThresholdTime = 0.3f;
    // ---- tutorial
    UITutorial::TutorialButtonDisplayType tutorialButtons =
        UITutorial::TutorialButtonDisplayType::WhenCompleteBothButtons;
    bool pauseGameplayDuringTutorial = true;
    // Off, so the HUD's joystick below the tutorial card stays in reach for the steering page.
    bool displayUIBackgroundDuringTutorial = false;
    // How long the pages that only explain stay up before the next button shows.
    float tutorialReadSeconds = 1.5f;
};

struct GateShopTutorialReferences {
    UIPrivacyController* privacy = nullptr;
    UIShop* shop = nullptr;
    UIScrollRectSnapScroll* shopPager = nullptr;
    UITutorial* tutorial = nullptr;
    UIScrollRectSnapScroll* tutorialPager = nullptr;
};

// Builds the three into `screens.canvas`, updates `screens.screens` and gives them to the controller.
GateShopTutorialReferences BuildGateShopTutorial(ScreensReferences& screens,
                                                 const GateShopTutorialDef& def = {});

// The ads read the gate's age range (which debug and QA builds take from the gate's debug value). A link
// already set is kept. BuildGateShopTutorial does this itself for an ads controller built before it.
void LinkAdsToGate(AdController& ads);

}  // namespace floe
