/*
 * Fills one shared dialog with different messages. Each opener passes its type and words to Open,
 * which stores them through Setup and then asks the screen controller to show the dialog; Display
 * reads the stored type to decide whether to lock it.
 */
#include "game/presentation/ui/UIInfo.h"

#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/DialogTexts.h"
#include "game/presentation/ui/UIController.h"

namespace floe {

void UIInfo::Setup(InfoType info, const std::string& titleText, const std::string& contentText) {
    _info = info;
    if (_titleText) _titleText->SetText(titleText);
    if (_contentText) _contentText->SetText(contentText);
}

// Setup must come first, because Display acts on _info. Without a screen controller the texts
// change but nothing is shown.
void UIInfo::Open(InfoType info, const std::string& titleText, const std::string& contentText) {
    Setup(info, titleText, contentText);
    if (UIController* ui = UIController::Instance()) ui->DisplayUIInfo();
}

void UIInfo::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    // Nothing in this class makes the OK button interactable again, so the lock outlasts this
    // call. _info starts as Hacked, so a display that no opener prepared locks as well.
    if (_info != InfoType::Hacked) return;
    if (_okButton) _okButton->SetInteractable(false);
    if (UIController* ui = UIController::Instance()) ui->RemoveUIBackgroundButtonListeners();
}

void UIInfo::Hacked() {
    Open(InfoType::Hacked, "Hacked", "Change save file back to original data!");
}

void UIInfo::FailedInternetConnection() {
    Open(InfoType::FailedInternetConnection, "Rewarded Ad",
         "Please check your internet connection and try again.");
}

void UIInfo::VersionInfo() {
    Open(InfoType::VersionInfo, "Version", "v" + engine::Application::version());
}

void UIInfo::SentFeedback() {
    Open(InfoType::SentFeedback, "Feedback", "Successfully sent. Thank you for the feedback!");
}

// Only the currency name is wrapped in colour; the words around it and the full stop keep the
// text's own.
void UIInfo::FailedShopItemPurchase() {
    Open(InfoType::FailedShopItemPurchase, "Purchase",
         "Purchase failed, not enough " +
             DialogTexts::Colored(DialogTexts::CurrencyColor(), DialogTexts::CurrencyNameLower()) + ".");
}

void UIInfo::FailedToLoadRewardBasedVideoAd() {
    Open(InfoType::FailedToLoadRewardBasedVideoAd, "Rewarded Ad",
         "Rewarded ad is not available. Please try again later!");
}

}  // namespace floe
