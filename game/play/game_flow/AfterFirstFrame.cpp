#include "game/play/game_flow/AfterFirstFrame.h"

#include "engine/core/SceneObject.h"

namespace floe {

AfterFirstFrame::AfterFirstFrame(Def def) : _task(std::move(def.task)) {}

void AfterFirstFrame::Start() {
    StartRoutine(RunAfterFirstFrame());
}

engine::Routine AfterFirstFrame::RunAfterFirstFrame() {
    // Started in the first frame's Start; the frame is drawn before the next one resumes this.
    co_await engine::NextFrame();
    if (_task) _task();
    engine::SceneObject::Destroy(sceneObject());
}

}  // namespace floe
