#pragma once
// The two facts the joystick needs from the rest of the game: how big the UI canvas is drawn and whether
// the run lets the joystick read input now (from the world controller and the active screen, both read
// through the input controller's links). Kept here so the joystick itself knows no controller.

namespace floe {

class InputGameReads {
  public:
    // Screen pixels per canvas unit of the screen controller's UI canvas; 0 without screens.
    static float UICanvasScaleFactor();
    // The world controller's GamePlaying check, or, when `allowDuringTutorial`, the tutorial on top.
    static bool RunAcceptsInput(bool allowDuringTutorial);
};

}  // namespace floe
