#include "scenes/GateShopTutorialBuilder.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SelectionScope.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIFirstScreen.h"
#include "game/presentation/ui/UIPrivacyController.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"
#include "game/presentation/ui/UIShop.h"
#include "game/presentation/ui/UITutorial.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/gate/PrivacyGateBuilder.h"
#include "scenes/gate/ShopBuilder.h"
#include "scenes/gate/TutorialBuilder.h"

namespace floe {

namespace {

// Hidden panels wait this far off centre, past a full 1080 x 1920 panel, as the other screens' do.
constexpr float kOffscreenDistance = 2200;

// Puts `screen` just before the named child of the canvas (the drawing order the screens builder set).
void PlaceBefore(engine::SceneObject* screen, engine::SceneObject* canvas, const char* name) {
    if (engine::SceneObject* mark = canvas->FindChild(name)) {
        int at = mark->GetSiblingIndex();
        if (screen->GetSiblingIndex() < at) --at;
        screen->SetSiblingIndex(at);
    }
}

}  // namespace

GateShopTutorialReferences BuildGateShopTutorial(ScreensReferences& screens, const GateShopTutorialDef& def) {
    engine::Engine::ConstructionScope building;
    GateShopTutorialReferences refs;
    engine::SceneObject* canvas = screens.canvas->sceneObject();
    UIAnimator::Def animator;
    animator.offscreenDistance = kOffscreenDistance;

    ShopBuildDef shop;
    shop.lastShopItemType = def.lastShopItemType;
    shop.shopItemDisplay = def.shopItemDisplay;
    shop.fastSwipeThresholdTime = def.shopFastSwipeThresholdTime;
    refs.shop = ShopBuilder::Build(canvas, animator, screens.controller, shop);
    PlaceBefore(refs.shop->sceneObject(), canvas, "HUD Currency Bar");
    refs.shopPager = refs.shop->sceneObject()->GetComponentInChildren<UIScrollRectSnapScroll>(true);
    // The coin bar's FREE button is drawn over the shop as well.
    if (auto* keys = refs.shop->GetComponent<engine::SelectionScope>(); keys && screens.rewardVideoButton)
        keys->ShareControls(screens.rewardVideoButton->sceneObject());
    // A reset of the save dresses the player in the starter item again, through whichever shop is live.
    // The save controller is found rather than asked for: it takes its slot only once the scene is built.
    std::vector<SaveGameController*> saves;
    engine::Engine::Current()->FindObjectsOfType(saves, true);
    for (SaveGameController* save : saves)
        save->links().onReset = [] {
            if (UIShop* shop = UIShop::Current()) shop->EquipShopItem();
        };

    TutorialBuildDef tutorial;
    tutorial.buttons = def.tutorialButtons;
    tutorial.pauseGameplay = def.pauseGameplayDuringTutorial;
    tutorial.displayUIBackground = def.displayUIBackgroundDuringTutorial;
    tutorial.readSeconds = def.tutorialReadSeconds;
    tutorial.clearOfTop = screens.hudTopRowBottom;
    tutorial.clearOfBottom = screens.hudThumbControlsTop;
    refs.tutorial = TutorialBuilder::Build(canvas, animator, tutorial);
    PlaceBefore(refs.tutorial->sceneObject(), canvas, "Pause Screen");
    refs.tutorialPager = refs.tutorial->sceneObject()->GetComponentInChildren<UIScrollRectSnapScroll>(true);

    refs.privacy = PrivacyGateBuilder::Build(canvas, def.debugAgeRangeType);

    screens.screens.uiShop = refs.shop;
    screens.screens.uiTutorial = refs.tutorial;
    screens.screens.uiPrivacyController = refs.privacy;
    screens.controller->SetScreens(screens.screens);
    // The gate shows the first screen itself once the player is past it.
    if (UIFirstScreen* first = screens.controller->sceneObject()->GetComponent<UIFirstScreen>())
        first->SetEnabled(false);
    if (AdController* ads = engine::Engine::Current()->FindObjectOfType<AdController>(true))
        LinkAdsToGate(*ads);
    return refs;
}

void LinkAdsToGate(AdController& ads) {
    if (ads.links().ageRange) return;
    ads.links().ageRange = [] {
        if (UIPrivacyController* gate = UIPrivacyController::Instance()) return gate->AgeRange();
        const SaveGameController* save = SaveGameController::Instance();
        return save ? save->SaveGameData().AgeRangeType : AgeRangeType::None;
    };
}

}  // namespace floe
