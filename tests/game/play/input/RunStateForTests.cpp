/*
 * Answers the joystick's canvas scale and whether the run takes input from one state that tests
 * may change freely.
 */
#include "tests/game/play/input/RunStateForTests.h"

#include "game/play/input/InputGameReads.h"

namespace floe {

namespace test {

RunStateForTests& TestRunState() {
    // Built on first use and shared by the whole binary.
    static RunStateForTests state;
    return state;
}

}  // namespace test

float InputGameReads::UICanvasScaleFactor() {
    return test::TestRunState().canvasScaleFactor;
}

bool InputGameReads::RunAcceptsInput(bool allowDuringTutorial) {
    const test::RunStateForTests& s = test::TestRunState();
    return s.gamePlaying || (allowDuringTutorial && s.tutorialOnTop);
}

}  // namespace floe
