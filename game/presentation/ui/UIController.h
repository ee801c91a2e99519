#pragma once
// Knows which screen is showing. Keeps a stack of screen identities (UIType), decides for every requested
// transition (a button, the back key, a tap on the dimming background, the game's state machine, the
// privacy gate) which screens are hidden and shown and in which order, owns the one shared dimming
// background that sits behind overlay screens, and sets the canvas scaling for the device orientation.
//
// Full screens (Game, MainMenu, Options, Controls, Credits, Shop) replace one another above the bottom
// Display entry; overlays (Pause, GameOver, Tutorial, Confirm, Info) are pushed on top and bring the
// background with them. Other parts read only the top, ActiveUI. A transition this controller does not
// support logs one of the "... not implemented yet..." messages and changes nothing.
//
// The controller must be created before any screen animator: their creation reads the shared background.
// The scene builder adds it first and hands it the screens (SetScreens) before construction ends.

#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class Button;
class Canvas;
class CanvasScaler;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace floe {

class UIScreen;
class UIGame;
class UIMainMenu;
class UIOptions;
class UICredits;
class UIPause;
class UIGameOver;
class UIConfirm;
class UIInfo;
class UIPrivacyController;

class UIController final : public engine::Singleton<UIController> {
  public:
    using UIType = floe::UIType;
    enum class FirstUIType : int32_t { MainMenu = 0, Game = 1 };
    enum class DeviceOrientationType : int32_t { Portrait = 0, Landscape = 1 };

    struct Def {
        // Builds the shared background: a stretched rectangle with a button (and the dimming picture).
        engine::Prefab uiBackgroundPrefab;
        DeviceOrientationType deviceOrientationType = DeviceOrientationType::Portrait;
        bool hideAllExceptFirstUIOnLaunch = true;
        FirstUIType firstUI = FirstUIType::MainMenu;
    };
    // The screen components of the scene. Shop and tutorial are reached through the screen protocol
    // alone, so any UIScreen serves.
    struct Screens {
        UIGame* uiGame = nullptr;
        UIMainMenu* uiMainMenu = nullptr;
        UIOptions* uiOptions = nullptr;
        UICredits* uiCredits = nullptr;
        UIScreen* uiShop = nullptr;
        UIPause* uiPause = nullptr;
        UIGameOver* uiGameOver = nullptr;
        UIScreen* uiTutorial = nullptr;
        UIConfirm* uiConfirm = nullptr;
        UIInfo* uiInfo = nullptr;
        UIPrivacyController* uiPrivacyController = nullptr;
        UIScreen* uiControls = nullptr;
    };

    UIController() : UIController(Def{}) {}
    explicit UIController(Def def);
    ~UIController() override;

    void SetScreens(const Screens& screens) { _screens = screens; }
    const Screens& ScreenReferences() const { return _screens; }

    // ---- the stack
    void PushUI(UIType activeUI);
    void PopUI();

    // ---- display dispatchers: each accepts only certain screens on top (ScreenTransitions)
    void DisplayUIMainMenu();
    void DisplayUIGame();
    void DisplayUIOptions();
    void DisplayUICredits();
    void DisplayUIShop();
    void DisplayUIPause();
    void DisplayUIGameOver();
    void DisplayUITutorial();
    void DisplayUIConfirm();
    void DisplayUIInfo();
    void DisplayUIControls();

    // Opens the pause screen as its button would, but only while the HUD is on top (a window that loses
    // focus mid-run); anywhere else it does nothing and logs nothing. A gamepad's Start presses the
    // pause button itself, through the input controller.
    void PauseFromOutside();

    // ---- back action and background
    void UIHide();
    void UIBackground();
    void EnableUIHide() { _uiHideEnabled = true; }
    void DisableUIHide() { _uiHideEnabled = false; }
    void SetUIBackgroundToPreviousUI();
    void RemoveUIBackgroundButtonListeners();

    // ---- launch and layout
    void HideAllUI();
    void HideAllUIExceptFirstUI();
    void HideAllUIExceptFirstUIOnLaunch();
    void SetFirstUI(FirstUIType firstUI) { _firstUI = firstUI; }
    // A set-up operation for a layout made at 320 x 480 points: Landscape 320 x 480, Portrait 480 x 320
    // (width first; with the match of 0.5 both give the same scale).
    void SetDeviceOrientation(DeviceOrientationType deviceOrientationType);
    void SetCanvasScalerReferenceResolution(int width, int height);

    // The ButtonClick sound of screen changes and dialog buttons.
    static void PlayButtonClick();

    // ---- accessors
    engine::Canvas* UICanvas() const { return _uiCanvas; }
    engine::SceneObject* UIBackgroundGO() const { return _uiBackgroundGO; }
    engine::RectTransform* UIBackgroundRectTransform() const { return _uiBackgroundRectTransform; }
    DeviceOrientationType DeviceOrientation() const { return _deviceOrientationType; }
    const std::vector<UIType>& UIStack() const { return _uiStack; }
    UIType ActiveUI() const { return _activeUI; }
    UIType PreviousUI() const { return _previousUI; }
    UIType PreviouslyUsedUI() const { return _previouslyUsedUI; }
    bool UIHideEnabled() const { return _uiHideEnabled; }
    FirstUIType FirstUI() const { return _firstUI; }
    floe::UIGame* UIGame() const { return _screens.uiGame; }
    floe::UIMainMenu* UIMainMenu() const { return _screens.uiMainMenu; }
    floe::UIOptions* UIOptions() const { return _screens.uiOptions; }
    floe::UICredits* UICredits() const { return _screens.uiCredits; }
    UIScreen* UIShop() const { return _screens.uiShop; }
    floe::UIPause* UIPause() const { return _screens.uiPause; }
    floe::UIGameOver* UIGameOver() const { return _screens.uiGameOver; }
    UIScreen* UITutorial() const { return _screens.uiTutorial; }
    floe::UIConfirm* UIConfirm() const { return _screens.uiConfirm; }
    floe::UIInfo* UIInfo() const { return _screens.uiInfo; }
    floe::UIPrivacyController* UIPrivacyController() const { return _screens.uiPrivacyController; }
    UIScreen* UIControls() const { return _screens.uiControls; }

    static constexpr const char* kDisplayNotImplemented = "The display for this UI is not implemented yet...";
    static constexpr const char* kHideNotImplemented = "The hide for this UI is not implemented yet...";
    static constexpr const char* kBackgroundNotImplemented =
        "The UI background previous UI is not implemented yet...";

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    UIScreen* ScreenOf(UIType type) const;
    // Runs the transition table's row for `target` from the screen on top, or logs the refusal.
    void Transition(UIType target);
    // Every screen a transition needs must exist; a missing one refuses the transition as unsupported.
    bool Present(std::initializer_list<const UIScreen*> screens) const;
    static void LogDisplayRefused();
    // Overlays that only their own buttons close: the back key and background taps leave them alone.
    static bool ClosedByOwnButtonsOnly(UIType type);
    // `phoneBackKey`: the phone's system back key (not Escape), which a showing web-view banner takes.
    bool BackKeyAllowed(bool phoneBackKey) const;

    engine::Canvas* _uiCanvas = nullptr;
    engine::Prefab _uiBackgroundPrefab;
    engine::SceneObject* _uiBackgroundGO = nullptr;
    engine::RectTransform* _uiBackgroundRectTransform = nullptr;
    DeviceOrientationType _deviceOrientationType;
    std::vector<UIType> _uiStack;
    UIType _activeUI = UIType::Display;
    UIType _previousUI = UIType::Display;
    UIType _previouslyUsedUI = UIType::Display;
    bool _uiHideEnabled = true;
    bool _hideAllExceptFirstUIOnLaunch;
    FirstUIType _firstUI;
    Screens _screens;
    int _focusListener = 0;
    bool _ownsInstance = false;
};

}  // namespace floe
