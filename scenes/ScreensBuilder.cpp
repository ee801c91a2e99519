#include "scenes/ScreensBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusMark.h"
#include "engine/ui/Image.h"
#include "engine/ui/SelectionScope.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIControls.h"
#include "game/presentation/ui/UICredits.h"
#include "game/presentation/ui/UIFirstScreen.h"
#include "game/presentation/ui/UIGame.h"
#include "game/presentation/ui/UIGameOver.h"
#include "game/presentation/ui/UIInfo.h"
#include "game/presentation/ui/UIMainMenu.h"
#include "game/presentation/ui/UIOptions.h"
#include "game/presentation/ui/UIPause.h"
#include "scenes/screens/ControlsBuilder.h"
#include "scenes/screens/CreditsBuilder.h"
#include "scenes/screens/CurrencyBarBuilder.h"
#include "scenes/screens/DialogsBuilder.h"
#include "scenes/screens/GameHudBuilder.h"
#include "scenes/screens/GameOverBuilder.h"
#include "scenes/screens/MainMenuBuilder.h"
#include "scenes/screens/OptionsBuilder.h"
#include "scenes/screens/PauseBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

constexpr engine::Vector2 kReferenceResolution{1080, 1920};
// Hidden panels and the hidden background wait this far off centre: past a full 1080 x 1920 panel.
constexpr float kOffscreenDistance = 2200;
// The dimming behind overlays: the dark ink of the palette, see-through.
constexpr engine::Color kDimming{0.12f, 0.14f, 0.16f, 0.62f};
// The ring round the control keys and pads have focused: its art's nine-slice border and the gap it
// leaves round the control, in canvas units.
constexpr engine::Image::Border kFocusRingBorder{56, 56, 56, 56};
constexpr float kFocusRingPadding = 14;
// The ring's tint while a number field is stepped by pad: the palette's warm yellow.
constexpr engine::Color kFocusRingEditing{1.0f, 0.77f, 0.24f, 1.0f};

// Over every screen; hidden until a key or pad button is used.
void BuildFocusMark(engine::SceneObject* canvas) {
    engine::SceneObject* o = engine::SceneObject::CreateWithRect("Focus Mark", canvas);
    engine::Image::Def ring;
    ring.sprite = engine::Sprite::Load("ui/focus_ring.svg");
    ring.type = engine::Image::Type::Sliced;
    ring.border = kFocusRingBorder;
    ring.raycastTarget = false;
    o->AddComponent<engine::Image>(ring);
    engine::FocusMark::Def mark;
    mark.padding = kFocusRingPadding;
    mark.editingTint = kFocusRingEditing;
    o->AddComponent<engine::FocusMark>(mark);
}

engine::Prefab BackgroundPrefab() {
    return engine::Prefab("UI Background", [](engine::SceneObject* parent) {
        engine::SceneObject* o = engine::SceneObject::CreateWithRect("UI Background", parent);
        engine::RectTransform* rt = o->rectTransform();
        rt->Stretch();
        // Made off screen and asleep; an overlay brings it in when it opens.
        rt->SetAnchoredPosition({0, -kOffscreenDistance});
        engine::Image::Def dim;
        dim.color = kDimming;
        o->AddComponent<engine::Image>(dim);
        engine::Button::Def button;
        button.transition = engine::Selectable::Transition::None;
        button.interactable = false;
        button.navigable = false;
        o->AddComponent<engine::Button>(button);
        return o;
    });
}

}  // namespace

ScreensReferences BuildScreens(const ScreensDef& def) {
    // Every component wakes once the whole tree and its references are in place, the controller first.
    engine::Engine::ConstructionScope building;
    ScreensReferences refs;

    engine::SceneObject* root = engine::SceneObject::Create("UI Controller");
    UIController::Def controller;
    controller.uiBackgroundPrefab = BackgroundPrefab();
    controller.deviceOrientationType = def.deviceOrientation;
    controller.firstUI = def.firstUI;
    refs.controller = root->AddComponent<UIController>(std::move(controller));

    engine::SceneObject* canvasObject = engine::SceneObject::CreateWithRect("UI Canvas", root);
    engine::Canvas::Def canvas;
    canvas.sortOrder = def.canvasSortOrder;
    refs.canvas = canvasObject->AddComponent<engine::Canvas>(canvas);
    engine::CanvasScaler::Def scaler;
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReferenceResolution;
    scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler.matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<engine::CanvasScaler>(scaler);

    if (def.createEventSystem)
        refs.eventSystem =
            engine::SceneObject::Create("EventSystem", root)->AddComponent<engine::EventSystem>();

    UIAnimator::Def animator;
    animator.offscreenDistance = kOffscreenDistance;

    // Drawing order: the full screens, the coin counter over them, then the overlays.
    engine::SceneObject* hud = GameHudBuilder::Build(canvasObject, animator, def, refs);
    MainMenuBuilder::Build(canvasObject, animator, refs);
    OptionsBuilder::Build(canvasObject, animator, def, refs);
    ControlsBuilder::Build(canvasObject, animator, refs);
    CreditsBuilder::Build(canvasObject, animator, refs);
    CurrencyBarBuilder::Build(canvasObject, refs);
    PauseBuilder::Build(canvasObject, animator, refs);
    GameOverBuilder::Build(canvasObject, animator, def, refs);
    DialogsBuilder::Build(canvasObject, animator, refs);
    BuildFocusMark(canvasObject);
    // The coin bar's FREE button is drawn over the menu: keys reach it from there.
    if (auto* keys = refs.mainMenu->GetComponent<engine::SelectionScope>(); keys && refs.rewardVideoButton)
        keys->ShareControls(refs.rewardVideoButton->sceneObject());
    refs.game =
        hud->AddComponent<UIGame>(UIGame::Def{refs.rewardVideoButton->sceneObject(), refs.pauseButton});

    refs.screens.uiGame = refs.game;
    refs.screens.uiMainMenu = refs.mainMenu;
    refs.screens.uiOptions = refs.options;
    refs.screens.uiControls = refs.controls;
    refs.screens.uiCredits = refs.credits;
    refs.screens.uiPause = refs.pause;
    refs.screens.uiGameOver = refs.gameOver;
    refs.screens.uiConfirm = refs.confirm;
    refs.screens.uiInfo = refs.info;
    refs.controller->SetScreens(refs.screens);

    if (def.showFirstScreenOnFirstFrame) root->AddComponent<UIFirstScreen>();
    if (AdController* ads = engine::Engine::Current()->FindObjectOfType<AdController>(true))
        LinkAdvertising(*ads, refs);
    return refs;
}

void LinkAdvertising(AdController& ads, const ScreensReferences& refs) {
    AdController::Links& links = ads.links();
    UIController* ui = refs.controller;
    UIInfo* info = refs.info;
    if (!links.activeUI && ui) links.activeUI = [ui] { return ui->ActiveUI(); };
    if (!links.failedInternetConnection && info)
        links.failedInternetConnection = [info] { info->FailedInternetConnection(); };
    if (!links.failedToLoadRewardBasedVideoAd && info)
        links.failedToLoadRewardBasedVideoAd = [info] { info->FailedToLoadRewardBasedVideoAd(); };
}

}  // namespace floe
