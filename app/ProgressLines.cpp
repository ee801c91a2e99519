#include "app/ProgressLines.h"

#include <cstdio>

#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UITutorial.h"

namespace floe {

namespace {

void Line(const std::string& text) {
    std::printf("floefight: %s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace

// After every update, so a screen shown and a score counted this frame are read as they now stand.
void ProgressLines::LateUpdate() {
    SaveGameController* save = SaveGameController::Instance();
    UIController* ui = UIController::Instance();
    if (!save || !ui) return;
    const SaveGameData& data = save->SaveGameData();
    if (!_savedShown) {
        _savedShown = true;
        _score = data.Score;
        Line("saved high score " + std::to_string(data.HighScore) + " coins " + std::to_string(data.Coin));
    }

    const std::string screen(ToString(ui->ActiveUI()));
    if (screen != _screen) {
        _screen = screen;
        Line("screen " + screen);
        if (ui->ActiveUI() == UIType::GameOver)
            Line("game over score " + std::to_string(data.Score) + " high " + std::to_string(data.HighScore) +
                 " coins " + std::to_string(data.Coin));
        if (ui->ActiveUI() != UIType::Tutorial) _tutorialPage = -1;
    }
    if (ui->ActiveUI() == UIType::Tutorial) {
        const auto* tutorial = dynamic_cast<const UITutorial*>(ui->UITutorial());
        if (tutorial && tutorial->CurrentTutorialPageIndex() != _tutorialPage) {
            _tutorialPage = tutorial->CurrentTutorialPageIndex();
            Line("tutorial page " + std::to_string(_tutorialPage));
        }
    }
    if (const WorldController* world = WorldController::Instance()) {
        const std::string state(ToString(world->CurrentGameState()));
        if (state != _runState) {
            _runState = state;
            Line("run " + state);
        }
    }
    if (const PlayerController* player = PlayerController::Instance()) {
        if (player->CurrentHealth() != _hearts) {
            _hearts = player->CurrentHealth();
            Line("hearts " + std::to_string(_hearts));
        }
    }
    if (data.Score != _score) {
        _score = data.Score;
        Line("score " + std::to_string(_score));
    }
}

}  // namespace floe
