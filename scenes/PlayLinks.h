#pragma once
// The play controllers' ways to the screens. Each link looks the screen controller up when it is used, so
// a controller built before the screens (or a scene without them) reads "no screens" until they exist,
// exactly as when the controllers asked for the screens themselves.

#include <functional>
#include <optional>

#include "audio/AudioController.h"
#include "game/kit/types/GameEnums.h"
#include "game_flow/GameController.h"
#include "game_flow/WorldController.h"
#include "input/InputController.h"

namespace floe {

class UIViewCoin;
class UIViewScore;

// The screen on top; nullopt without a screen controller.
std::optional<UIType> ActiveScreen();

WorldController::Links WorldLinksToScreens();
AudioController::Links AudioLinksToScreens();
InputController::Links InputLinksToScreens();
// The HUD's coin and score counters; either may be missing.
GameController::Links CounterLinks(UIViewCoin* coin, UIViewScore* score);

}  // namespace floe
