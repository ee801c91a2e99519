#include "ui/UIMainMenu.h"
#include "game_flow/WorldController.h"

#include "game_flow/GameController.h"
#include "game_flow/SaveGameController.h"
#include "ui/UIController.h"

namespace floe {

namespace {

// The screens the main menu comes back from without a run to clear.
bool ReturnsWithoutClearing(UIType type) {
    switch (type) {
        case UIType::Options:
        case UIType::Credits:
        case UIType::Shop:
        case UIType::Mission:
        case UIType::Pause:
        case UIType::Tutorial:
            return true;
        default:
            return false;
    }
}

}  // namespace

void UIMainMenu::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    GameController* game = GameController::Instance();
    UIController* ui = UIController::Instance();
    if (game && ui && game->GamePlayCounter() > 0 && !ReturnsWithoutClearing(ui->PreviouslyUsedUI())) {
        if (WorldController* world = WorldController::Instance()) world->ClearGame();
    }
    if (SaveGameController* save = SaveGameController::Instance()) {
        ++save->SaveGameData().GamePlayCounter;
        save->SaveGame();
    }
    _firstTimeMainMenuDisplayed = false;
}

void UIMainMenu::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
}

}  // namespace floe
