#pragma once
// The pause screen over the HUD: resume, or go home to the main menu.

#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensDef;
struct ScreensReferences;

class PauseBuilder {
  public:
    static void Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, ScreensReferences& refs);
};

}  // namespace floe
