#pragma once
// The message dialog with an OK button (the OK button is the back action). The "Hacked" message, shown
// when the save file was tampered with, locks the game: its OK button and the background's button stop
// working, and the screen controller ignores the back key.

#include <string>

#include "game/presentation/ui/UIScreen.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace floe {

class UIInfo final : public UIScreen {
  public:
    enum class InfoType : int32_t {
        Hacked = 0,
        FailedInternetConnection = 1,
        VersionInfo = 2,
        SentFeedback = 3,
        FailedShopItemPurchase = 4,
        FailedToLoadRewardBasedVideoAd = 5,
    };
    struct Def {
        engine::Text* titleText = nullptr;
        engine::Text* contentText = nullptr;
        engine::Button* okButton = nullptr;
    };
    UIInfo() : UIInfo(Def{}) {}
    explicit UIInfo(const Def& def)
        : UIScreen(UIType::Info),
          _titleText(def.titleText),
          _contentText(def.contentText),
          _okButton(def.okButton) {}

    void Display(bool displayUIBackground) override;

    // ---- openers
    void Hacked();
    void FailedInternetConnection();
    void VersionInfo();
    void SentFeedback();
    void FailedShopItemPurchase();
    void FailedToLoadRewardBasedVideoAd();

    InfoType Info() const { return _info; }
    engine::Text* TitleText() const { return _titleText; }
    engine::Text* ContentText() const { return _contentText; }
    engine::Button* OkButton() const { return _okButton; }

  private:
    void Setup(InfoType info, const std::string& titleText, const std::string& contentText);
    void Open(InfoType info, const std::string& titleText, const std::string& contentText);

    engine::Text* _titleText;
    engine::Text* _contentText;
    engine::Button* _okButton;
    InfoType _info = InfoType::Hacked;
};

}  // namespace floe
