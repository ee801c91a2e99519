/*
 * Holds the credits screen's text pointers, which are taken from a Def at construction and used
 * once in Start to set up the page.
 */
#pragma once
// The credits screen, reached from the main menu: who made the game and what it is made with.

#include "game/presentation/ui/UIScreen.h"

namespace engine {
class Text;
}

namespace floe {

class UICredits final : public UIScreen {
  public:
    // The screen stores these pointers but does not delete them. Start tests each for null, so a
    // scene may leave some out.
    struct Def {
        engine::Text* developerTitleText = nullptr;
        engine::Text* androidDeveloperContentText = nullptr;
        engine::Text* iOSDeveloperContentText = nullptr;
    };
    // Delegates with an empty Def, which leaves all three pointers null and Start with nothing to
    // change.
    UICredits() : UICredits(Def{}) {}
    explicit UICredits(const Def& def)
        : UIScreen(UIType::Credits),
          _developerTitleText(def.developerTitleText),
          _androidDeveloperContentText(def.androidDeveloperContentText),
          _iOSDeveloperContentText(def.iOSDeveloperContentText) {}

    void VersionInfo() {}

    engine::Text* DeveloperTitleText() const { return _developerTitleText; }
    engine::Text* AndroidDeveloperContentText() const { return _androidDeveloperContentText; }
    engine::Text* IOSDeveloperContentText() const { return _iOSDeveloperContentText; }

  protected:
    void Start() override;

  private:
    engine::Text* _developerTitleText;
    engine::Text* _androidDeveloperContentText;
    engine::Text* _iOSDeveloperContentText;
};

}  // namespace floe
