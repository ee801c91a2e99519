/*
 * Keeps the record of which screen is on top and turns each request into hides and displays.
 * Display requests go through Transition, which looks up a row by target and current top, while
 * the back key and background taps end in UIHide, which switches on the top alone. PushUI and
 * PopUI maintain the stack together with the cached active, previous and previously used entries
 * that the other methods read. Awake must claim the singleton before Start or Update do any work.
 * Launch hiding takes a separate route, through the animators instead of the stack.
 */
#include "game/presentation/ui/UIController.h"
#include "game/play/audio/AudioController.h"

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowSignals.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ui/ScreenTransitions.h"
#include "game/presentation/ui/UIAnimator.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UICredits.h"
#include "game/presentation/ui/UIGame.h"
#include "game/presentation/ui/UIGameOver.h"
#include "game/presentation/ui/UIInfo.h"
#include "game/presentation/ui/UIMainMenu.h"
#include "game/presentation/ui/UIOptions.h"
#include "game/presentation/ui/UIPause.h"

namespace floe {

// The orientation is only stored here; the canvas scaler is not touched until SetDeviceOrientation
// is called.
UIController::UIController(Def def)
    : _uiBackgroundPrefab(std::move(def.uiBackgroundPrefab)),
      _deviceOrientationType(def.deviceOrientationType),
      _hideAllExceptFirstUIOnLaunch(def.hideAllExceptFirstUIOnLaunch),
      _firstUI(def.firstUI) {}

// Covers destruction without a prior OnDestroy. The focus callback captures this object, so the
// subscription must not outlive it.
UIController::~UIController() {
    if (_focusListener) engine::WindowSignals::Unsubscribe(_focusListener);
}

void UIController::Awake() {
    // A second controller stops here: it has no canvas, no background, an empty stack and no focus
    // subscription, and _ownsInstance stays false so that Start and Update skip it too.
    if (!ClaimInstance()) return;
    _ownsInstance = true;

    // The canvas is needed before the background is built, as it is the background's first parent.
    // Without a canvas no background exists, and the methods that move or disable it return early.
    _uiCanvas = GetComponentInChildren<engine::Canvas>(true);
    if (_uiCanvas) _uiCanvas->SetWorldCamera(engine::Camera::main());

    if (_uiBackgroundPrefab.valid() && _uiCanvas) {
        _uiBackgroundGO = _uiBackgroundPrefab.Instantiate(_uiCanvas->sceneObject());
        if (_uiBackgroundGO) {
            _uiBackgroundGO->SetName("UI Background");
            _uiBackgroundGO->SetAsFirstSibling();
            _uiBackgroundRectTransform = _uiBackgroundGO->rectTransform();
            if (auto* button = _uiBackgroundGO->GetComponent<engine::Button>())
                button->onClick().AddListener([this] { UIBackground(); });
        }
    }

    // Puts down the permanent bottom entry. PopUI refuses to remove the last entry, so from here
    // on the stack is not emptied and _uiStack.back() stays valid.
    PushUI(UIType::Display);

    // A run pauses when the player turns to another window; they come back to the pause screen.
    _focusListener = engine::WindowSignals::OnFocusChanged([this](bool focused) {
        if (!focused) PauseFromOutside();
    });
}

// Clearing the handle stops the destructor from unsubscribing a second time.
void UIController::OnDestroy() {
    if (_focusListener) engine::WindowSignals::Unsubscribe(_focusListener);
    _focusListener = 0;
}

// The launch hiding runs before the Hacked() call, so it cannot hide a panel which that call
// brings up.
void UIController::Start() {
    if (!_ownsInstance) return;
    if (_hideAllExceptFirstUIOnLaunch) HideAllUIExceptFirstUI();
    SaveGameController* save = SaveGameController::Instance();
    if (save && save->Hacked() && _screens.uiInfo) _screens.uiInfo->Hacked();
}

bool UIController::BackKeyAllowed(bool phoneBackKey) const {
    // On a phone the custom web-view banner takes the system back key while it shows. The desktop's web
    // view takes no keys, so Escape (the key a desktop player pauses with) always reaches the screens.
    if (AdController* ads = AdController::Instance(); phoneBackKey && ads && ads->CustomAdDisplaying())
        return false;
    // This refusal applies to the key alone; a tap on the background goes through UIBackground and
    // is not affected.
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) return false;
    SaveGameController* save = SaveGameController::Instance();
    if (save && save->Hacked()) return false;
    return !ClosedByOwnButtonsOnly(_activeUI);
}

// If both keys go down in the same frame the press counts as Escape, so a showing banner does not
// block it.
void UIController::Update() {
    if (!_ownsInstance) return;
    const bool escape = engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE);
    const bool phoneBack = engine::Input::GetKeyDown(SDL_SCANCODE_AC_BACK);
    if ((escape || phoneBack) && BackKeyAllowed(!escape)) UIHide();
}

// ---- the stack -----------------------------------------------------------------------------------------

void UIController::PushUI(UIType activeUI) {
    _previousUI = _activeUI;
    _uiStack.push_back(activeUI);
    _activeUI = activeUI;
}

// Leaves _previousUI alone: it names the top before the latest push, not necessarily the entry now
// underneath. Popping Confirm off MainMenu makes MainMenu active and Confirm the previously used
// one, while the previous entry still reads MainMenu.
void UIController::PopUI() {
    // The bottom Display entry stays: no flow pops it, and an empty stack would leave no top to read.
    if (_uiStack.size() <= 1) return;
    _previouslyUsedUI = _activeUI;
    _uiStack.pop_back();
    _activeUI = _uiStack.back();
}

// ---- helpers -------------------------------------------------------------------------------------------

void UIController::PlayButtonClick() {
    AudioController::Play(SoundEffectType::ButtonClick);
}

void UIController::LogDisplayRefused() {
    Debug::Log(kDisplayNotImplemented);
}

bool UIController::Present(std::initializer_list<const UIScreen*> screens) const {
    for (const UIScreen* s : screens)
        if (!s) return false;
    return true;
}

bool UIController::ClosedByOwnButtonsOnly(UIType type) {
    switch (type) {
        case UIType::Pause:
        case UIType::GameContinue:
        case UIType::GameOver:
        case UIType::Tutorial:
        case UIType::RateGame:
            return true;
        default:
            return false;
    }
}

// A null result means either that the type has no screen in this mapping, such as Display or
// Privacy, or that its reference was not set. Callers treat both cases alike.
UIScreen* UIController::ScreenOf(UIType type) const {
    switch (type) {
        case UIType::Game:
            return _screens.uiGame;
        case UIType::MainMenu:
            return _screens.uiMainMenu;
        case UIType::Options:
            return _screens.uiOptions;
        case UIType::Credits:
            return _screens.uiCredits;
        case UIType::Shop:
            return _screens.uiShop;
        case UIType::Pause:
            return _screens.uiPause;
        case UIType::GameOver:
            return _screens.uiGameOver;
        case UIType::Tutorial:
            return _screens.uiTutorial;
        case UIType::Confirm:
            return _screens.uiConfirm;
        case UIType::Info:
            return _screens.uiInfo;
        case UIType::Controls:
            return _screens.uiControls;
        default:
            return nullptr;
    }
}

// ---- display dispatchers ---------------------------------------------------------------------------------

void UIController::Transition(UIType target) {
    // The click comes before the lookup, so it is heard even when the transition is then refused.
    if (ScreenTransitions::PlaysClick(target)) PlayButtonClick();
    const ScreenTransitions::Row* row = ScreenTransitions::Find(target, _activeUI);
    if (!row) return LogDisplayRefused();
    // All the row's required screens are checked before the first step runs, so a missing one
    // cannot leave a transition half done. The steps below use their screens without a null check,
    // so a row must list in `present` each screen its steps name.
    for (UIType type : row->present)
        if (!ScreenOf(type)) return LogDisplayRefused();
    // Each step moves the top of the stack, so the steps name their screens rather than read the top.
    for (const ScreenTransitions::Step& step : row->steps) {
        UIScreen* screen = ScreenOf(step.screen);
        if (step.kind == ScreenTransitions::Step::Kind::Display)
            screen->Display(step.background);
        else
            screen->Hide(step.background);
    }
}

void UIController::DisplayUIMainMenu() {
    Transition(UIType::MainMenu);
}
void UIController::DisplayUIGame() {
    Transition(UIType::Game);
}
void UIController::DisplayUIOptions() {
    Transition(UIType::Options);
}
void UIController::DisplayUICredits() {
    Transition(UIType::Credits);
}
void UIController::DisplayUIShop() {
    Transition(UIType::Shop);
}
void UIController::DisplayUIPause() {
    Transition(UIType::Pause);
}
void UIController::DisplayUIGameOver() {
    Transition(UIType::GameOver);
}
void UIController::DisplayUITutorial() {
    Transition(UIType::Tutorial);
}
void UIController::DisplayUIConfirm() {
    Transition(UIType::Confirm);
}
void UIController::DisplayUIInfo() {
    Transition(UIType::Info);
}
void UIController::DisplayUIControls() {
    Transition(UIType::Controls);
}

void UIController::PauseFromOutside() {
    // Tested here and not left to Transition, which could play a click and log a refusal each time
    // the window loses focus on another screen.
    if (_activeUI != UIType::Game || !_screens.uiPause) return;
    DisplayUIPause();
}

// ---- back action and background ------------------------------------------------------------------------

void UIController::UIHide() {
    if (!_uiHideEnabled) return;
    PlayButtonClick();
    // Both screens are checked before either is touched. Hiding comes first so that the current
    // screen leaves the stack before the menu enters: Display, Options becomes Display, then
    // Display, MainMenu.
    auto backToMainMenu = [this](UIScreen* current) {
        if (!Present({current, _screens.uiMainMenu})) return false;
        current->Hide(false);
        _screens.uiMainMenu->Display(false);
        return true;
    };
    // Tells whether the screen under a closing dialog still needs the shared background. Confirm
    // over Pause gives true, so it is hidden with false and the dimming stays; Confirm over
    // MainMenu gives false, so the background goes too. The second argument lets Confirm and Info,
    // which can lie over each other, count as such a screen.
    auto keepsBackground = [](UIType under, UIType otherDialog) {
        return under == UIType::Pause || under == UIType::GameOver || under == UIType::Tutorial ||
               under == UIType::RateGame || under == otherDialog;
    };
    switch (_activeUI) {
        case UIType::Game:
            if (!Present({_screens.uiPause})) break;
            _screens.uiPause->Display(true);
            return;
        case UIType::MainMenu:
            if (!Present({_screens.uiConfirm})) break;
            _screens.uiConfirm->QuitApplication();
            return;
        case UIType::Options:
            if (backToMainMenu(_screens.uiOptions)) return;
            break;
        case UIType::Controls:
            if (!Present({_screens.uiControls, _screens.uiOptions})) break;
            _screens.uiControls->Hide(false);
            _screens.uiOptions->Display(false);
            return;
        case UIType::Credits:
            if (backToMainMenu(_screens.uiCredits)) return;
            break;
        case UIType::Shop:
            if (backToMainMenu(_screens.uiShop)) return;
            break;
        case UIType::Pause:
            if (!Present({_screens.uiPause})) break;
            _screens.uiPause->Hide(true);
            return;
        case UIType::GameOver:
            // Leaves through the transition table and not by hiding the overlay directly, so the
            // row for Game from GameOver decides the steps.
            DisplayUIGame();
            return;
        case UIType::Tutorial:
            if (!Present({_screens.uiTutorial})) break;
            _screens.uiTutorial->Hide(true);
            return;
        case UIType::Confirm:
            if (!Present({_screens.uiConfirm})) break;
            _screens.uiConfirm->Hide(!keepsBackground(_previousUI, UIType::Info));
            return;
        case UIType::Info:
            if (!Present({_screens.uiInfo})) break;
            _screens.uiInfo->Hide(!keepsBackground(_previousUI, UIType::Confirm));
            return;
        default:
            break;
    }
    Debug::Log(kHideNotImplemented);
}

void UIController::UIBackground() {
    if (ClosedByOwnButtonsOnly(_activeUI)) return;
    UIHide();
}

// Hands the shared background to the screen recorded in _previousUI, for when the overlay above it
// goes away. A previous entry of Display leaves the background where it is, and a type with no
// screen does the same without logging.
void UIController::SetUIBackgroundToPreviousUI() {
    if (!_uiBackgroundGO) return;
    switch (_previousUI) {
        case UIType::Display:
            return;
        case UIType::Privacy:
        case UIType::Mission:
        case UIType::GameContinue:
        case UIType::RateGame:
            Debug::Log(kBackgroundNotImplemented);
            // These types have no screen to hold the background, so it is detached from its
            // current parent.
            _uiBackgroundGO->SetParent(nullptr, false);
            _uiBackgroundGO->SetAsFirstSibling();
            return;
        default:
            break;
    }
    UIScreen* screen = ScreenOf(_previousUI);
    if (!screen) return;
    _uiBackgroundGO->SetParent(screen->sceneObject(), false);
    // Sibling order belongs to the parent, so this must follow SetParent. First place keeps the
    // background behind the screen's panel.
    _uiBackgroundGO->SetAsFirstSibling();
}

// Despite the name, the listener stays attached; the button is disabled instead. Nothing in this
// class enables it again.
void UIController::RemoveUIBackgroundButtonListeners() {
    if (!_uiBackgroundGO) return;
    if (auto* button = _uiBackgroundGO->GetComponent<engine::Button>()) button->SetEnabled(false);
}

// ---- launch and layout ---------------------------------------------------------------------------------

void UIController::HideAllUI() {
    std::vector<UIAnimator*> animators;
    engine::Engine::Current()->FindObjectsOfType(animators);
    for (UIAnimator* a : animators)
        a->HideUI();
}

// The first screen is hidden with the rest and then shown again. If that screen or its animator is
// not found, everything stays hidden. The choice follows _firstUI, so SetFirstUI has an effect
// only when called beforehand.
void UIController::HideAllUIExceptFirstUI() {
    HideAllUI();
    engine::Engine* engine = engine::Engine::Current();
    UIScreen* first = nullptr;
    if (_firstUI == FirstUIType::Game)
        first = engine->FindObjectOfType<floe::UIGame>();
    else
        first = engine->FindObjectOfType<floe::UIMainMenu>();
    if (first)
        if (UIAnimator* animator = first->GetComponent<UIAnimator>()) animator->DisplayUI();
}

void UIController::HideAllUIExceptFirstUIOnLaunch() {
    if (_hideAllExceptFirstUIOnLaunch) HideAllUIExceptFirstUI();
}

void UIController::SetDeviceOrientation(DeviceOrientationType deviceOrientationType) {
    _deviceOrientationType = deviceOrientationType;
    if (deviceOrientationType == DeviceOrientationType::Landscape)
        SetCanvasScalerReferenceResolution(320, 480);
    else
        SetCanvasScalerReferenceResolution(480, 320);
}

// Does nothing if there is no scaler among the children. The match of 0.5 weighs width and height
// equally, which is why swapping 320 and 480 gives the same scale; another value would make the
// two orientations differ.
void UIController::SetCanvasScalerReferenceResolution(int width, int height) {
    auto* scaler = GetComponentInChildren<engine::CanvasScaler>(true);
    if (!scaler) return;
    scaler->SetUIScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler->SetMatchWidthOrHeight(0.5f);
}

}  // namespace floe
