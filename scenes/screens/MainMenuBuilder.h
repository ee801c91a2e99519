#pragma once
// The main menu: the game's title, the play button and the way to the shop, options, credits and quit.

#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensReferences;

class MainMenuBuilder {
  public:
    static void Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, ScreensReferences& refs);
};

}  // namespace floe
