#pragma once
// The yes-or-no dialog. Each opener fills the title and the question and asks the screen controller to
// show it; Yes carries out the pending action. Declining is the back action (the No button, the back key
// or a tap on the background).

#include <string>

#include "game/presentation/ui/UIScreen.h"

namespace engine {
class Text;
}

namespace floe {

class UIConfirm final : public UIScreen {
  public:
    enum class ConfirmType : int32_t {
        QuitApplication = 0,
        EnableTutorial = 1,
        ResetGame = 2,
        RewardBasedVideoAdCurrency = 3,
    };
    struct Def {
        engine::Text* titleText = nullptr;
        engine::Text* contentText = nullptr;
    };
    UIConfirm() : UIConfirm(Def{}) {}
    explicit UIConfirm(const Def& def)
        : UIScreen(UIType::Confirm), _titleText(def.titleText), _contentText(def.contentText) {}

    // ---- openers
    void QuitApplication();
    void EnableTutorial();
    void ResetGame();
    void RewardBasedVideoAdCurrency();

    void Yes();

    ConfirmType PendingConfirm() const { return _confirm; }
    engine::Text* TitleText() const { return _titleText; }
    engine::Text* ContentText() const { return _contentText; }

  private:
    void Setup(ConfirmType confirm, const std::string& titleText, const std::string& contentText);
    void Open(ConfirmType confirm, const std::string& titleText, const std::string& contentText);
    // From an options question to the main menu.
    void CloseToMainMenu();

    engine::Text* _titleText;
    engine::Text* _contentText;
    ConfirmType _confirm = ConfirmType::QuitApplication;
};

}  // namespace floe
