/*
 * Prints a line to standard output for each change in what the player sees, by comparing the
 * game's state with the last values printed. LateUpdate reads the controllers, compares them field
 * by field and stores each new value before printing it, so an unchanged state prints nothing.
 * WatchWalk does the same for the walking direction, but only on a slower clock.
 */
#include "app/ProgressLines.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UITutorial.h"

namespace floe {

namespace {

// Flushed at once, so a line is out when the change happens and is not left in the buffer if the
// process dies.
void Line(const std::string& text) {
    std::printf("floefight: %s\n", text.c_str());
    std::fflush(stdout);
}

// One look every quarter second; less ground than this between two looks is standing still (a walking
// penguin covers several times as much, a nudge from a hit less).
constexpr float kWalkLook = 0.25f;
// Over a look of exactly 0.25 s this is a speed of 0.8 units a second.
constexpr float kWalkLeast = 0.2f;

// Counter-clockwise from east, as the screen shows it (y up).
const char* WayOf(engine::Vector2 d) {
    static const char* const kWays[] = {"right", "up-right",  "up",   "up-left",
                                        "left",  "down-left", "down", "down-right"};
    // A fraction of a full turn, from -0.5 to 0.5.
    const float turn = std::atan2(d.y, d.x) / (2 * 3.14159265f);
    // Rounds to the nearest eighth, and the mask wraps negative values. For d = (-1, -1) the turn
    // is -0.375, which gives -3, and -3 & 7 is 5, "down-left".
    const int octant = static_cast<int>(std::lround(turn * 8)) & 7;
    return kWays[octant];
}

}  // namespace

// Measures net displacement between looks, so walking a small circle can read as still. The empty
// _walk differs from every direction, so the first look prints a line even for a penguin at rest.
void ProgressLines::WatchWalk() {
    const PlayerController* player = PlayerController::Instance();
    if (!player || !player->PlayerTransform()) return;
    const engine::Vector3 at = player->PlayerTransform()->transform().position();
    if (!_walkFrom) _walkFrom = at;
    _walkClock += engine::Time::deltaTime();
    if (_walkClock < kWalkLook) return;
    const engine::Vector3 d = at - *_walkFrom;
    // The next look measures from here, even when this one prints nothing.
    _walkFrom = at;
    _walkClock = 0;
    const engine::Vector2 flat{d.x, d.y};
    const std::string walk = flat.Magnitude() > kWalkLeast ? WayOf(flat) : "still";
    if (walk == _walk) return;
    _walk = walk;
    Line(walk == "still" ? "player stands still" : "player walks " + walk);
}

// After every update, so a screen shown and a score counted this frame are read as they now stand.
void ProgressLines::LateUpdate() {
    SaveGameController* save = SaveGameController::Instance();
    UIController* ui = UIController::Instance();
    // Until both controllers exist nothing is compared, so no change is lost, only reported later.
    if (!save || !ui) return;
    const SaveGameData& data = save->SaveGameData();
    if (!_savedShown) {
        _savedShown = true;
        // Takes the loaded score as the baseline, so the score check below prints only later
        // changes.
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
        // Forgetting the page makes a reopened tutorial report its page again, even if it is the
        // same one.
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
        if (player->CurrentAmmo() != _snowballs) {
            _snowballs = player->CurrentAmmo();
            Line("snowballs " + std::to_string(_snowballs));
        }
        WatchWalk();
    }
    if (data.Score != _score) {
        _score = data.Score;
        Line("score " + std::to_string(_score));
    }
}

}  // namespace floe
