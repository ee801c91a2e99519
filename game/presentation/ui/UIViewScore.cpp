#include "game/presentation/ui/UIViewScore.h"

#include "game/play/game_flow/SaveGameController.h"

namespace floe {

int32_t UIViewScore::SavedAmount() const {
    const SaveGameController* save = SaveGameController::Instance();
    return save ? save->SaveGameData().Score : 0;
}

}  // namespace floe
