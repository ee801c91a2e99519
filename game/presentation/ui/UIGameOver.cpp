/*
 * Settles a finished run when the screen is shown. Display raises the high score if it was beaten,
 * writes the texts, records the score in the list, saves, goes through the ads and pauses play;
 * Hide resumes play and takes the banner away. The scores live in the save data, which the text
 * setters read afresh at each call.
 */
#include "game/presentation/ui/UIGameOver.h"
#include "game/play/audio/AudioController.h"

#include "engine/ui/Text.h"
#include "game/kit/util/ListExtension.h"
#include "game/kit/util/NumberFormat.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/AdController.h"

namespace floe {

void UIGameOver::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    GameController* game = GameController::Instance();
    SaveGameController* save = SaveGameController::Instance();
    if (!save) return;
    SaveGameData& data = save->SaveGameData();

    if (game) game->SetScore(data.Score, 0);
    // The best score is safe on disk before anything else can go wrong.
    if (data.HighScore < data.Score) {
        data.HighScore = data.Score;
        save->SaveGame();
    }
    // Comes after the high score update, so a new record shows at once in both texts.
    SetScoreText();
    SetHighScoreText();
    if (AudioController* audio = AudioController::Instance()) audio->SetAudioToNormalValue();
    if (game) game->IncrementGameOverCounter();

    ListExtension::AddToFront(data.GameOverScoreList, data.Score);
    // One score is added per display, so removing one is enough: a full list of 10 grows to 11 and
    // loses its oldest entry at the end.
    if (data.GameOverScoreList.size() > kScoreListLength) ListExtension::RemoveAtEnd(data.GameOverScoreList);
    // Needed besides the save above, which runs only for a new record and before the list changes.
    save->SaveGame();
    if (AdController* ads = AdController::Instance()) {
        ads->CheckInternetConnectionAndRequest();
        ads->HideBanner();
        ads->DisplayInterstitial();
        ads->DisplayBanner();
    }
    if (game) game->PauseGame();
}

void UIGameOver::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    if (GameController* game = GameController::Instance()) game->ResumeGame();
    if (AdController* ads = AdController::Instance()) ads->HideBanner();
}

void UIGameOver::SetScoreText() {
    SaveGameController* save = SaveGameController::Instance();
    if (!_scoreText || !save) return;
    _scoreText->SetText(_scoreWord + " " + FormatNumberN0(save->SaveGameData().Score));
}

void UIGameOver::SetHighScoreText() {
    SaveGameController* save = SaveGameController::Instance();
    if (!_highScoreText || !save) return;
    _highScoreText->SetText(_highScoreWord + " " + FormatNumberN0(save->SaveGameData().HighScore));
}

}  // namespace floe
