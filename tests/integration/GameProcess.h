#pragma once
// The real game executable, run headless in a child process with a data folder of the test's own, and
// the files it leaves there: the report, the save file and the log.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/play/game_flow/SaveGameData.h"

namespace floe::test {

inline constexpr const char* kFixedStep = "0.016667";

struct GameProcessResult {
    int status = -1;     // the exit status; -1 when it did not exit normally (a signal, a sanitizer abort)
    std::string output;  // stdout and stderr together
};

// Runs floefight with these arguments and waits for it.
GameProcessResult RunGameProcess(const std::vector<std::string>& args);

// A headless session at the fixed step: `seconds` of game time with `seed`, a report and a last-frame
// screenshot in `dir`, and the data folder `dir`/data. `extra` arguments go at the end.
struct GameSession {
    std::filesystem::path dir;
    GameProcessResult process;
    nlohmann::json report;  // null when none was written

    std::filesystem::path dataDir() const { return dir / "data"; }
    std::filesystem::path screenshot() const { return dir / "last_frame.png"; }
    // The lines of Debug.dat, in order.
    std::vector<std::string> LogLines() const;
    std::string SaveText() const;
};
GameSession RunGameSession(const std::filesystem::path& dir, double seconds, uint64_t seed,
                           const std::vector<std::string>& extra = {});

// Writes a save file as the game writes it (this version, its digest) into a data folder.
void WriteSaveFile(const std::filesystem::path& dataDir, SaveGameData data);
// A returning player: past the age gate as an adult and done with the tutorial.
SaveGameData ReturningPlayer();

// A line of the log's error levels.
bool IsErrorLine(const std::string& line);
// What the screen controller logs when it is asked for a change of screen it cannot make.
inline constexpr const char* kRefusedTransitions[] = {
    "The display for this UI is not implemented yet...",
    "The hide for this UI is not implemented yet...",
    "The UI background previous UI is not implemented yet...",
};

}  // namespace floe::test
