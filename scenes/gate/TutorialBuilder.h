#pragma once
// The tutorial overlay: a card between the HUD's top row and its thumb controls, with six pages that teach
// the game (steer with the joystick, pick up snowballs, throw at a penguin, slide, keep off the water and the
// cracks, collect fish and hearts), each with its picture, a short text, animations and a checkpoint; the
// page dots, the previous and next buttons and the play button.

#include "game/presentation/ui/UIAnimator.h"
#include "game/presentation/ui/UITutorial.h"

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
    // Canvas units the card keeps clear of below the view's top edge and above its bottom edge (the HUD's
    // top row and its joystick and buttons, which the pages ask the player to use); the card shrinks to
    // fit between them, `gap` away from each.
    float clearOfTop = 0;
    float clearOfBottom = 0;
    float gap = 24;
};

class TutorialBuilder {
  public:
    static UITutorial* Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                             const TutorialBuildDef& def);
};

}  // namespace floe
