#pragma once
// Shows one tutorial page on its own while the scene is put together: a page object carries it, and
// DisplayUIAndHideOthers hides every other page under the same parent. Nothing in the game calls it.

#include "engine/core/Component.h"

namespace floe {

class UITutorialPageAnimator final : public engine::Component {
  public:
    void DisplayTutorialPage();
    void HideTutorialPage();
    void DisplayUIAndHideOthers();
};

}  // namespace floe
