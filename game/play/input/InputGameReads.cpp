/*
 * Answers the joystick's questions through controller singletons looked up afresh on every call,
 * falling back to 0 or false when one is missing.
 */
#include "game/play/input/InputGameReads.h"

#include "game/play/game_flow/WorldController.h"
#include "game/play/input/InputController.h"

namespace floe {

float InputGameReads::UICanvasScaleFactor() {
    InputController* input = InputController::Instance();
    // Calling an empty std::function throws, so a link that is not wired is tested first.
    if (!input || !input->links().uiCanvasScaleFactor) return 0;
    return input->links().uiCanvasScaleFactor();
}

bool InputGameReads::RunAcceptsInput(bool allowDuringTutorial) {
    WorldController* world = WorldController::Instance();
    if (world && world->GamePlaying()) return true;
    if (!allowDuringTutorial) return false;
    InputController* input = InputController::Instance();
    return input && input->links().activeUI && input->links().activeUI() == UIType::Tutorial;
}

}  // namespace floe
