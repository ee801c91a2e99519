#pragma once
// What the fault tests share: the game run as a separate process (with limits or mounts set up in the
// child before it starts), a save file that holds real progress, and a private tmpfs for full and
// read-only disks.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/play/game_flow/SaveGameData.h"

namespace floe::test {

struct ProcessResult {
    int status = -1;        // exit status; -1 when killed by a signal or timed out
    int signal = 0;         // the signal that ended it, if any
    bool timedOut = false;  // still running at the deadline, then killed
    std::string output;     // stdout and stderr together
};

// Runs `argv` as a child process. `inChild` runs in the child between fork and exec (resource limits,
// signal dispositions, environment); `extraEnv` entries are NAME=VALUE.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                         const std::function<void()>& inChild = {}, int timeoutSeconds = 120);

// Runs `body` in a forked child whose output is captured; its return value is the exit status.
ProcessResult RunForked(const std::function<int()>& body, int timeoutSeconds = 120);

// The game executable headless and offline (no feed request leaves the machine) at a fixed step for
// `seconds` of game time with its data in `dataDir` and its report in `report`, plus any other arguments.
ProcessResult RunGame(const std::string& dataDir, const std::string& report, double seconds,
                      const std::vector<std::string>& moreArgs = {},
                      const std::vector<std::string>& extraEnv = {},
                      const std::function<void()>& inChild = {});

// A player's progress worth keeping: coins, scores, bought and worn items, answered privacy questions.
SaveGameData ProgressRecord();
// The record as GameData.dat text written by this version of the game (digest and version set).
std::string SignedSaveText(SaveGameData record);

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path);

// Runs `body` in a child process that has its own mount namespace, so the tmpfs mounts it makes vanish
// with it. Returns body's result, or nullopt (with the reason) when this machine does not allow it.
std::optional<int> RunWithPrivateMounts(const std::function<int()>& body, std::string* whyNot,
                                        int timeoutSeconds = 180);
// Inside RunWithPrivateMounts: a tmpfs of `kilobytes` at `path`; false with the reason when refused.
bool MountTmpfs(const std::filesystem::path& path, int kilobytes, std::string* whyNot);
bool RemountReadOnly(const std::filesystem::path& path, std::string* whyNot);
// Fills the file system holding `folder` until it refuses another byte.
void FillDisk(const std::filesystem::path& folder);

// The game's assets laid out afresh in `into`, every file but `without` (a path relative to the
// assets folder, such as "art/ui/logo.svg" or "fonts/Quicksand-Regular.ttf").
void CopyAssetsWithout(const std::filesystem::path& into, const std::string& without);

// Error and warning lines the game printed or kept in Debug.dat that mention `word`.
bool Mentions(const ProcessResult& run, const std::filesystem::path& dataDir, const std::string& word);

}  // namespace floe::test
