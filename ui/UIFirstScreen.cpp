#include "ui/UIFirstScreen.h"

#include "ui/UIController.h"
#include "ui/UIOptions.h"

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
