#pragma once
// The main menu: starts and ends stretches of play. Coming back to it from a run (through the pause or
// game-over screen) clears the arena; coming back from the options, credits or shop does not.

#include "game/presentation/ui/UIScreen.h"

namespace floe {

class UIMainMenu final : public UIScreen {
  public:
    UIMainMenu() : UIScreen(UIType::MainMenu) {}

    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;

    bool FirstTimeMainMenuDisplayed() const { return _firstTimeMainMenuDisplayed; }

  private:
    bool _firstTimeMainMenuDisplayed = true;
};

}  // namespace floe
