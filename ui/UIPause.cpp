#include "ui/UIPause.h"

#include "game_flow/GameController.h"

namespace floe {

void UIPause::Display(bool displayUIBackground) {
    if (!_pauseEnabled) return;
    DisplayProtocol(displayUIBackground);
    if (GameController* game = GameController::Instance()) game->PauseGame();
    // The ads controller's CheckInternetConnectionAndRequest comes here once it is in the game.
}

void UIPause::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    if (GameController* game = GameController::Instance()) game->ResumeGame();
}

}  // namespace floe
