/*
 * Wraps text in a colour tag and looks up the values that go into it from the live controllers.
 * Nothing is cached, so a change in a controller shows up on the next call, but text already built
 * keeps its old values. Each lookup has a fallback for a missing controller: white, an empty name
 * or an amount of zero.
 */
#include "game/presentation/ui/DialogTexts.h"

#include <cctype>

#include "engine/ui/Text.h"
#include "game/kit/util/ColorExtension.h"
#include "game/play/game_flow/GameController.h"
#include "game/presentation/ads/AdController.h"

namespace floe {

std::string DialogTexts::Colored(engine::Color color, std::string_view text) {
    return "<#" + ColorExtension::ColorToHex(color) + ">" + std::string(text) + "</color>";
}

engine::Color DialogTexts::WarningColor() {
    const GameController* game = GameController::Instance();
    return game ? game->WarningColor() : engine::Color::White();
}

engine::Color DialogTexts::CurrencyColor() {
    const GameController* game = GameController::Instance();
    if (!game) return engine::Color::White();
    switch (game->CurrentCurrencyColorType()) {
        case GameController::CurrencyColorType::SetToColor:
            return game->CurrencyColor();
        case GameController::CurrencyColorType::MatchCurrencyTextColor:
            // The label's colour as it is right now.
            if (const engine::Text* label = game->CurrencyColorText()) return label->color();
            return engine::Color::White();
    }
    return engine::Color::White();
}

std::string DialogTexts::CurrencyNameLower() {
    const GameController* game = GameController::Instance();
    std::string name = game ? game->CurrencyName() : std::string();
    // tolower is undefined for negative values, which non-ASCII bytes can be where char is signed,
    // hence the cast to unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

int32_t DialogTexts::RewardAmount() {
    // What the ads pay; the ads controller takes it from the game controller's rule on its first frame.
    if (const AdController* ads = AdController::Instance()) return ads->AdmobRewardBasedVideoRewardAmount();
    // Without an ads controller the game controller's own amount is used.
    const GameController* game = GameController::Instance();
    return game ? game->RewardedVideoRewardAmount() : 0;
}

}  // namespace floe
