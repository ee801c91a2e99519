#pragma once
// The tutorial overlay: a card over the upper part of the HUD with six pages that teach the game (steer
// with the joystick, pick up snowballs, throw at a penguin, slide, keep off the water and the cracks,
// collect fish and hearts), each with its picture, a short text, animations and a checkpoint; the page
// dots, the previous and next buttons and the play button.

#include "ui/UIAnimator.h"
#include "ui/UITutorial.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct TutorialBuildDef {
    UITutorial::TutorialButtonDisplayType buttons =
        UITutorial::TutorialButtonDisplayType::WhenCompleteBothButtons;
    bool pauseGameplay = true;
    bool displayUIBackground = false;
    float readSeconds = 1.5f;
};

class TutorialBuilder {
  public:
    static UITutorial* Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                             const TutorialBuildDef& def);
};

}  // namespace floe
