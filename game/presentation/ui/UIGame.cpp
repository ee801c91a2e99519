/*
 * Ties the start of a run to showing the HUD: Display counts the play, shows the tutorial, starts
 * the world and swaps the reward button for the ad banner, and Hide swaps those two back.
 * Controllers are looked up at each call, and a missing one only skips its own step.
 */
#include "game/presentation/ui/UIGame.h"
#include "game/play/game_flow/WorldController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UITutorial.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/play/game_flow/GameController.h"
#include "game/presentation/ads/AdController.h"

namespace floe {

void UIGame::Awake() {
    UIScreen::Awake();
    // The HUD has not been displayed yet, so the button starts visible; Display turns it off.
    if (_rewardBasedVideoAdCurrencyButtonGameObject)
        _rewardBasedVideoAdCurrencyButtonGameObject->SetActive(true);
}

void UIGame::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    if (GameController* game = GameController::Instance()) game->IncrementGamePlayCounter();
    // The cast gives null when the tutorial screen is missing or of another type, and the run then
    // starts without it.
    if (UIController* ui = UIController::Instance())
        if (auto* tutorial = dynamic_cast<UITutorial*>(ui->UITutorial())) tutorial->DisplayTutorial();
    if (WorldController* world = WorldController::Instance()) world->StartGame();
    if (_rewardBasedVideoAdCurrencyButtonGameObject)
        _rewardBasedVideoAdCurrencyButtonGameObject->SetActive(false);
    if (AdController* ads = AdController::Instance()) ads->DisplayBanner();
}

void UIGame::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    if (AdController* ads = AdController::Instance()) ads->HideBanner();
    if (_rewardBasedVideoAdCurrencyButtonGameObject)
        _rewardBasedVideoAdCurrencyButtonGameObject->SetActive(true);
}

void UIGame::SetPauseButtonInteractableState(bool state) {
    if (_pauseButton) _pauseButton->SetInteractable(state);
}

}  // namespace floe
