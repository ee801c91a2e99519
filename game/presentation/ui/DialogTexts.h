#pragma once
// The pieces of the dialogs' texts that come from the game controller: the warning and currency colours,
// the currency's name and the rewarded video's reward, and the colour tag that wraps them.

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace floe {

class DialogTexts {
  public:
    // "<#RRGGBBAA>" + text + "</color>".
    static std::string Colored(engine::Color color, std::string_view text);
    static engine::Color WarningColor();
    // By the game controller's currency colour rule; opaque white without a game controller.
    static engine::Color CurrencyColor();
    static std::string CurrencyNameLower();
    static int32_t RewardAmount();
};

}  // namespace floe
