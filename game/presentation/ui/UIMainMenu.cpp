/*
 * Decides, when the menu is shown, whether the world must be cleared, then counts the display in
 * the save data and writes it to disk. The clearing depends on the previously used screen and on
 * whether play has been counted at all.
 */
#include "game/presentation/ui/UIMainMenu.h"

#include <cstdint>
#include <limits>

#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/presentation/ui/UIController.h"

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
        // A type not listed, such as GameOver, counts as leaving a run behind.
        default:
            return false;
    }
}

}  // namespace

void UIMainMenu::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    GameController* game = GameController::Instance();
    UIController* ui = UIController::Instance();
    // The counter is raised when the HUD is displayed, so at zero there is no run to clear.
    if (game && ui && game->GamePlayCounter() > 0 && !ReturnsWithoutClearing(ui->PreviouslyUsedUI())) {
        if (WorldController* world = WorldController::Instance()) world->ClearGame();
    }
    if (SaveGameController* save = SaveGameController::Instance()) {
        // A reference into the save data, so the increment is what SaveGame writes.
        int32_t& plays = save->SaveGameData().GamePlayCounter;
        if (plays < std::numeric_limits<int32_t>::max()) ++plays;  // a counter at its top stays there
        save->SaveGame();
    }
    _firstTimeMainMenuDisplayed = false;
}

void UIMainMenu::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
}

}  // namespace floe
