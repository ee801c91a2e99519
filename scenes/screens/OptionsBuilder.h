#pragma once
// The options screen in the chosen layout: volume sliders and switches (Default) or four picture
// buttons (Image), the way to the Controls page, the two questions and the way back.

#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensDef;
struct ScreensReferences;

class OptionsBuilder {
  public:
    static void Build(engine::SceneObject* canvas, const UIAnimator::Def& animator, const ScreensDef& def,
                      ScreensReferences& refs);
};

}  // namespace floe
