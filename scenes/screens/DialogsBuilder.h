#pragma once
// The confirm dialog (yes or no) and the info dialog (OK), drawn over everything else.

#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensDef;
struct ScreensReferences;

class DialogsBuilder {
  public:
    static void Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, ScreensReferences& refs);
};

}  // namespace floe
