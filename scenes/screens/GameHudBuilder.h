#pragma once
// The in-run HUD: pause button, hearts and snowball slots, the score, the throw and slide buttons with
// the slide's cool-down, and the empty area where the on-screen joystick goes.

#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensDef;
struct ScreensReferences;

class GameHudBuilder {
  public:
    // Returns the screen object; its UIGame is added once the rewarded-video button exists.
    static engine::SceneObject* Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                                      const ScreensDef& def, ScreensReferences& refs);
};

}  // namespace floe
