#pragma once
// One console line whenever something a player sees changes: the screen on top, the tutorial's page, the
// run's state (its slide-in, play, its end), its hearts, its snowballs in hand, the way the player's
// penguin walks (one of eight, or still; looked at every quarter of a second of game time), its score, a
// run's end with the best score and the fish saved, and, at start, what the save file holds. The browser
// build prints them (its page's console is where its checks and a curious developer look); nothing in the
// game reads them.
//
//   floefight: saved high score 12 coins 40
//   floefight: screen MainMenu
//   floefight: tutorial page 2
//   floefight: run GamePlaying
//   floefight: hearts 2
//   floefight: snowballs 4
//   floefight: player walks up-right
//   floefight: score 3
//   floefight: game over score 3 high 12 coins 41

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace floe {

class ProgressLines final : public engine::Component {
  protected:
    void LateUpdate() override;

  private:
    void WatchWalk();

    bool _savedShown = false;
    std::string _screen;
    std::string _runState;
    int _tutorialPage = -1;
    int32_t _score = 0;
    int32_t _hearts = -1;
    int32_t _snowballs = -1;
    // Where the penguin was at the last look, and game time since.
    std::optional<engine::Vector3> _walkFrom;
    float _walkClock = 0;
    std::string _walk;
};

}  // namespace floe
