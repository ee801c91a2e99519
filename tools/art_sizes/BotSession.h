#pragma once
// One seeded bot session of the whole game in this process, headless at a chosen size, drawing every
// frame as a player's screen would, while every raster the game makes of its art is noted.

#include <cstdint>
#include <string>

#include "tools/art_sizes/DrawnSizes.h"

namespace floe::art {

struct BotSessionDef {
    int width = 540;
    int height = 960;
    uint64_t seed = 1;
    double seconds = 300;
    std::string dataDir;  // a fresh folder: the bot starts as a new player (gate, tutorial)
};

// Adds the sizes drawn to `into`; false, with the reason in `why`, when the game could not start.
bool RunBotSession(const BotSessionDef& def, DrawnSizes& into, std::string* why);

}  // namespace floe::art
