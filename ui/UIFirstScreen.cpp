#include "ui/UIFirstScreen.h"

#include "ui/UIController.h"

namespace floe {

void UIFirstScreen::Start() {
    UIController* ui = UIController::Instance();
    if (!ui || ui->ActiveUI() != UIController::UIType::Display) return;
    if (ui->FirstUI() == UIController::FirstUIType::Game)
        ui->DisplayUIGame();
    else
        ui->DisplayUIMainMenu();
}

}  // namespace floe
