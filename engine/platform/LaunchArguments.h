#pragma once
// What the command line asked of this session, for the parts of the game that care (the bot for
// --autoplay, the host settings loader for --settings). Set once by the host before the first scene.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct LaunchArguments {
    bool headless = false;
    bool autoplay = false;
    // --verbose: the engine's plain log lines and the libraries' own messages reach stderr too.
    bool verbose = false;
    // The --settings file whose keys override the host settings; empty when none was given.
    std::string settingsFile;
    std::optional<uint64_t> seed;

    static const LaunchArguments& current();
    static void Set(LaunchArguments args);
};

}  // namespace engine
