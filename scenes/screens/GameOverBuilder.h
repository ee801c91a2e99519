#pragma once
// The game-over screen: how the run ended, the score and the high score, play again or go home.

#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensDef;
struct ScreensReferences;

class GameOverBuilder {
  public:
    static void Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, const ScreensDef& def,
                      ScreensReferences& refs);
};

}  // namespace floe
