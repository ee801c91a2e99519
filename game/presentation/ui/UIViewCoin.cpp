#include "game/presentation/ui/UIViewCoin.h"

#include "game/play/game_flow/SaveGameController.h"

namespace floe {

int32_t UIViewCoin::SavedAmount() const {
    const SaveGameController* save = SaveGameController::Instance();
    return save ? save->SaveGameData().Coin : 0;
}

}  // namespace floe
