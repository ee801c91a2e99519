#pragma once
// The screen changes the display dispatchers make, as one table. A row names the screen asked for, the
// screens on top it may be asked from, the screens that must exist, the hides and displays in their
// order with the background flag each gets, and whether the request plays the button click. A row with
// no steps drops the request without a word (a message that is already open wins); a pair with no row,
// or whose screens are missing, is refused.

#include <vector>

#include "game/kit/types/GameEnums.h"

namespace floe {

class ScreenTransitions {
  public:
    struct Step {
        enum class Kind { Hide, Display };
        Kind kind;
        UIType screen;
        // The flag handed to the screen's Display or Hide: whether the shared background comes or goes.
        bool background;
    };
    struct Row {
        UIType target;
        std::vector<UIType> from;
        std::vector<UIType> present;
        std::vector<Step> steps;
        // Played first, whatever the outcome: every row of one target agrees.
        bool clickSound;
    };

    static const std::vector<Row>& Rows();
    // The row for asking for `target` while `active` is on top; null when the pair has none.
    static const Row* Find(UIType target, UIType active);
    // Whether asking for `target` plays the button click.
    static bool PlaysClick(UIType target);
};

}  // namespace floe
