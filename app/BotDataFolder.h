#pragma once
// A bot session plays in a data folder of its own unless one is named: the bot's coins, scores, scarves
// and settings must never land in the player's save.

#include <string>

namespace floe {

// Makes a fresh, empty folder under the system's temporary folder and returns its path; empty (with
// `error` set) when none can be made.
std::string MakeBotDataFolder(std::string* error);

}  // namespace floe
