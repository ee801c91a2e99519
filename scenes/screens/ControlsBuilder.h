#pragma once
// The Controls page, in the options screen's look: a table of the run's actions with their key, second
// key and pad button, a line for prompts and refusals, RESET TO DEFAULTS and the way back.

#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensReferences;

class ControlsBuilder {
  public:
    static void Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, ScreensReferences& refs);
};

}  // namespace floe
