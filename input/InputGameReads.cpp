#include "input/InputGameReads.h"

#include "engine/ui/Canvas.h"
#include "game_flow/WorldController.h"
#include "ui/UIController.h"

namespace floe {

float InputGameReads::UICanvasScaleFactor() {
    UIController* ui = UIController::Instance();
    if (!ui || !ui->UICanvas()) return 0;
    return ui->UICanvas()->scaleFactor();
}

bool InputGameReads::RunAcceptsInput(bool allowDuringTutorial) {
    WorldController* world = WorldController::Instance();
    if (world && world->GamePlaying()) return true;
    UIController* ui = UIController::Instance();
    return allowDuringTutorial && ui && ui->ActiveUI() == UIType::Tutorial;
}

}  // namespace floe
