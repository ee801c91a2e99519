#pragma once
// The screen controller (UIController) and the world controller (WorldController) are not in the game
// yet. Until they are, the input tests answer the joystick's two reads (InputGameReads) themselves: this
// binary's definitions take the place of the game library's at link time. Nothing here ships.

namespace floe::test {

struct RunStateForTests {
    float canvasScaleFactor = 1;
    bool gamePlaying = true;
    bool tutorialOnTop = false;
};

RunStateForTests& TestRunState();

}  // namespace floe::test
