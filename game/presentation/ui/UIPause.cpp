/*
 * Shows the pause screen and pauses the game with it; the switch is checked on showing only, so a
 * screen already open can still be hidden and play resumes.
 */
#include "game/presentation/ui/UIPause.h"

#include "game/play/game_flow/GameController.h"
#include "game/presentation/ads/AdController.h"

namespace floe {

void UIPause::Display(bool displayUIBackground) {
    if (!_pauseEnabled) return;
    DisplayProtocol(displayUIBackground);
    if (GameController* game = GameController::Instance()) game->PauseGame();
    if (AdController* ads = AdController::Instance()) ads->CheckInternetConnectionAndRequest();
}

void UIPause::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    if (GameController* game = GameController::Instance()) game->ResumeGame();
}

}  // namespace floe
