#pragma once
// The play controllers' ways to the screens, the pools, the player and the arena. Each link looks its
// controller up when it is used, so a controller built before the other side (or a scene without it)
// finds "none" until it exists, exactly as when the controllers asked for one another themselves.

#include <functional>
#include <optional>

#include "game/kit/types/GameEnums.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/input/InputController.h"

namespace floe {

class UIViewCoin;
class UIViewScore;

// The screen on top; nullopt without a screen controller.
std::optional<UIType> ActiveScreen();

WorldController::Links WorldLinks();
AudioController::Links AudioLinksToScreens();
InputController::Links InputLinksToScreens();
// The HUD's coin and score counters (either may be missing) and the pools of the world popups.
GameController::Links GameLinks(UIViewCoin* coin, UIViewScore* score);

}  // namespace floe
