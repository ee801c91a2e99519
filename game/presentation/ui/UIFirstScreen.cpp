/*
 * Has the options screen apply the saved settings before the HUD or main menu opens, and opens
 * neither unless the active screen is still Display.
 */
#include "game/presentation/ui/UIFirstScreen.h"

#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIOptions.h"

namespace floe {

void UIFirstScreen::Start() {
    UIController* ui = UIController::Instance();
    if (!ui) return;
    if (ui->UIOptions()) ui->UIOptions()->UpdateGameUI();
    if (ui->ActiveUI() != UIController::UIType::Display) return;
    if (ui->FirstUI() == UIController::FirstUIType::Game)
        ui->DisplayUIGame();
    else
        ui->DisplayUIMainMenu();
}

}  // namespace floe
