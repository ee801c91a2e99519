/*
 * Asks the player to confirm an action and then carries it out. An opener plays the click, records
 * the action and its wording through Setup, and asks UIController to show the dialog; nothing else
 * happens until Yes switches on the recorded action. The record is a single slot, so the latest
 * opener decides what Yes does. Both options questions finish on the main menu, whereas the reward
 * question goes through the controller's ordinary back action.
 */
#include "game/presentation/ui/UIConfirm.h"

#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ui/DialogTexts.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIMainMenu.h"
#include "game/presentation/ui/UIOptions.h"

namespace floe {

// Either text may be null, and its line is then left out while the pending action is still
// recorded.
void UIConfirm::Setup(ConfirmType confirm, const std::string& titleText, const std::string& contentText) {
    _confirm = confirm;
    if (_titleText) _titleText->SetText(titleText);
    if (_contentText) _contentText->SetText(contentText);
}

// Setup has to come before the display request, so that the dialog appears with its new wording
// and Yes already matches it. Without a controller the texts and the action are set but nothing is
// shown.
void UIConfirm::Open(ConfirmType confirm, const std::string& titleText, const std::string& contentText) {
    UIController::PlayButtonClick();
    Setup(confirm, titleText, contentText);
    if (UIController* ui = UIController::Instance()) ui->DisplayUIConfirm();
}

void UIConfirm::QuitApplication() {
    Open(ConfirmType::QuitApplication, "Exit Game",
         "Would you like to " + DialogTexts::Colored(DialogTexts::WarningColor(), "exit the game") + "?");
}

void UIConfirm::EnableTutorial() {
    Open(ConfirmType::EnableTutorial, "Display Tutorial",
         "Would you like the tutorial to be played on the next game play?");
}

void UIConfirm::ResetGame() {
    Open(ConfirmType::ResetGame, "Reset Game",
         "Are you sure you want to " + DialogTexts::Colored(DialogTexts::WarningColor(), "reset the game") +
             "?");
}

// The amount is read when the question is asked: with an amount of 20 and a currency name of
// "coins", the coloured part reads "20 coins". The editor branch of Yes grants the same
// RewardAmount().
void UIConfirm::RewardBasedVideoAdCurrency() {
    const std::string reward =
        std::to_string(DialogTexts::RewardAmount()) + " " + DialogTexts::CurrencyNameLower();
    Open(ConfirmType::RewardBasedVideoAdCurrency, "Reward Video Ad",
         "View this ad to receive " + DialogTexts::Colored(DialogTexts::CurrencyColor(), reward) + "?");
}

// The dialog must be hidden first, because ActiveUI then names the screen beneath it. From
// Options, that screen is hidden too and the main menu displayed; if the main menu is already on
// top, it is not displayed a second time.
void UIConfirm::CloseToMainMenu() {
    Hide(true);
    UIController* ui = UIController::Instance();
    if (!ui) return;
    // The questions are asked from the options screen; the player lands on the main menu.
    if (ui->ActiveUI() == UIType::Options && ui->UIOptions()) ui->UIOptions()->Hide(false);
    if (ui->ActiveUI() != UIType::MainMenu && ui->UIMainMenu()) ui->UIMainMenu()->Display(false);
}

void UIConfirm::Yes() {
    SaveGameController* save = SaveGameController::Instance();
    GameController* game = GameController::Instance();
    UIController* ui = UIController::Instance();
    switch (_confirm) {
        case ConfirmType::QuitApplication:
            // In the editor this answer does nothing, and the dialog stays open.
            if (engine::Application::platform() != engine::RuntimePlatform::WindowsEditor)
                engine::Application::Quit();
            return;
        case ConfirmType::EnableTutorial:
            if (save) {
                save->SaveGameData().TutorialEnabled = true;
                save->SaveGame();
            }
            CloseToMainMenu();
            // The tutorial switch on the options screen must not go on showing "off".
            if (ui && ui->UIOptions()) ui->UIOptions()->UpdateGameUI();
            UIController::PlayButtonClick();
            return;
        case ConfirmType::ResetGame:
            if (game) {
                game->ResetGameCounters();
                game->SetScore(0, 0.25f);
                game->SetCoin(0, 0.25f);
            }
            // The saved data is reset before SaveGame, so the cleared values are the ones written.
            // The running game's counters, score and coins were zeroed separately above, and
            // either half is skipped if its controller does not exist.
            if (save) {
                save->SaveGameData().ResetGame();
                save->SaveGame();
            }
            CloseToMainMenu();
            if (ui && ui->UIOptions()) ui->UIOptions()->UpdateGameUI();
            UIController::PlayButtonClick();
            return;
        case ConfirmType::RewardBasedVideoAdCurrency:
            // UIHide closes whatever is on top, here this dialog, and works out whether the
            // background must stay for an overlay underneath. It also plays the click, which is
            // why this case has no click of its own.
            if (ui) ui->UIHide();
            if (engine::Application::platform() == engine::RuntimePlatform::WindowsEditor) {
                if (game) game->AddCoin(DialogTexts::RewardAmount(), 0.25f);
            } else if (AdController* ads = AdController::Instance()) {
                // It plays the ad and grants the reward itself, or says why it cannot.
                ads->DisplayRewardBasedVideo();
            }
            return;
    }
}

}  // namespace floe
