#pragma once
// Builds the UI of the game scene: the UI controller object, its screen-space canvas (scaled with the
// screen from a 1080 x 1920 portrait reference, matching width and height equally), the event system
// that routes taps, and every screen: main menu, game HUD, pause, game over, options and its controls
// page, credits and the confirm and info dialogs. Returns what the other builders of the scene hook into.
//
// Call it inside the scene's build (a construction scope), before the builders that need its references.
// Every button has its own name ("Play Button", "Pause Button", ...), so the bot finds it by name.
//
// Screens added later go into `canvas`: full screens before the "HUD Currency Bar" object, overlays
// before the "Pause Screen" object; then hand them to the controller with UIController::SetScreens.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIOptions.h"

namespace engine {
class Button;
class Canvas;
class EventSystem;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace floe {

class AdController;
class UIConfirm;
class UIControls;
class UICredits;
class UIGame;
class UIGameOver;
class UIInfo;
class UIMainMenu;
class UIPause;
class UIViewCoin;
class UIViewScore;

struct ScreensDef {
    UIController::FirstUIType firstUI = UIController::FirstUIType::MainMenu;
    UIController::DeviceOrientationType deviceOrientation = UIController::DeviceOrientationType::Portrait;
    UIOptions::UIOptionsType optionsLayout = UIOptions::UIOptionsType::Default;
    int canvasSortOrder = 0;
    // Must match the player's maximum health and ammo.
    int heartCount = 3;
    int ammoSlotCount = 5;
    // Canvas units at the bottom of the HUD kept free for the banner ad, which covers whatever lies
    // there and takes its taps: a 50 dp banner on a phone 360 dp wide (the narrowest we lay out for) is
    // 150 units of the 1080-wide reference canvas; wider phones give it less.
    float hudBannerHeight = 150;
    std::string scoreWord = "Score";
    std::string highScoreWord = "High Score";
    // Until the age gate shows the first screen once the player is past it, the scene does.
    bool showFirstScreenOnFirstFrame = true;
    bool createEventSystem = true;
};

struct ScreensReferences {
    UIController* controller = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* eventSystem = nullptr;

    // The screens, as handed to the controller.
    UIController::Screens screens;
    UIMainMenu* mainMenu = nullptr;
    UIGame* game = nullptr;
    UIPause* pause = nullptr;
    UIGameOver* gameOver = nullptr;
    UIOptions* options = nullptr;
    UIControls* controls = nullptr;
    UICredits* credits = nullptr;
    UIConfirm* confirm = nullptr;
    UIInfo* info = nullptr;

    // Counters, for the game controller.
    UIViewCoin* coinView = nullptr;
    UIViewScore* scoreView = nullptr;
    // The coin counter's label (its colour can be the currency's colour in dialog texts).
    engine::Text* coinText = nullptr;
    // The game-over screen's line that says how the run ended, for the world controller.
    engine::Text* deathText = nullptr;

    // The HUD, for the player. Hearts: the heart pictures, shown or hidden; their punch animators go on
    // the same objects. Ammo: the snowball pictures; the punch animators go on the slot objects, whose
    // picture is the slot's tint.
    std::vector<engine::Image*> heartImages;
    std::vector<engine::SceneObject*> heartPunchTargets;
    std::vector<engine::Image*> ammoImages;
    std::vector<engine::SceneObject*> ammoPunchTargets;
    engine::Button* throwButton = nullptr;
    engine::Button* slideButton = nullptr;
    // Radially filled over the slide button, clockwise from the top; fill 0 when the slide is ready.
    engine::Image* slideCooldownImage = nullptr;
    engine::Button* pauseButton = nullptr;
    engine::Button* rewardVideoButton = nullptr;
    // Empty, at the bottom left of the HUD: the on-screen joystick goes inside.
    engine::RectTransform* joystickArea = nullptr;
    // Where the HUD's controls reach, in canvas units: its top row (pause, hearts, snowballs, score)
    // down from the view's top edge, and its thumb controls (joystick, throw, slide) up from the bottom.
    float hudTopRowBottom = 0;
    float hudThumbControlsTop = 0;
};

ScreensReferences BuildScreens(const ScreensDef& def = {});

// Lets the ads controller reach the screens: the active screen, and the info dialog's two messages for a
// rewarded video that cannot play. Links already set are kept. BuildScreens does this itself for an ads
// controller built before it in the same scene.
void LinkAdvertising(AdController& ads, const ScreensReferences& refs);

}  // namespace floe
