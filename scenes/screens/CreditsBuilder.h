#pragma once
// The credits: who made the game, the libraries it is made with and its font.

#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensDef;
struct ScreensReferences;

class CreditsBuilder {
  public:
    static void Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, ScreensReferences& refs);
};

}  // namespace floe
