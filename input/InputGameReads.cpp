#include "input/InputGameReads.h"

namespace floe {

// The screen controller (UIController) and the world controller (WorldController) are not in the game
// yet; until they are, the answers are what the joystick gets when they are absent from the scene.
float InputGameReads::UICanvasScaleFactor() {
    return 0;
}

bool InputGameReads::RunAcceptsInput(bool /*allowDuringTutorial*/) {
    return false;
}

}  // namespace floe
