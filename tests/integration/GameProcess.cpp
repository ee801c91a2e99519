/*
 * Starts the game executable as a child process, waits for it and collects its exit status and
 * output. RunGameSession builds the arguments, hands them to RunGameProcess and reads the report
 * back from disk once the child has ended. LogLines and SaveText read the data folder at the time
 * they are called, so it must still exist then. WriteSaveFile works the other way round, putting a
 * save in place for a game to load.
 */
#include "tests/integration/GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/platform/Application.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace floe::test {

namespace fs = std::filesystem;

GameProcessResult RunGameProcess(const std::vector<std::string>& args) {
    GameProcessResult result;
    // The output goes to a file rather than a pipe, so a chatty game can never block on a full pipe.
    char outputPath[] = "/tmp/floe-game-output-XXXXXX";
    const int out = mkstemp(outputPath);
    if (out < 0) return result;
    std::vector<std::string> argv{FLOEFIGHT_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv)
        cargs.push_back(a.data());
    // The argument array must end in a null pointer. The entries point into argv's strings, so
    // argv must stay unchanged until the spawn.
    cargs.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    // Both streams share one open file and its offset, so they append in turn instead of
    // overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int raw = 0;
        // A signal can interrupt the wait. Without the retry, raw would still be 0 and read as an
        // exit with status 0.
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    } else {
        // posix_spawn returns its error number, so that is used here and not errno; status keeps
        // its -1.
        result.output = "could not start " + argv[0] + ": " + std::strerror(spawned);
    }
    close(out);
    result.output += ReadFile(outputPath);
    unlink(outputPath);
    return result;
}

std::vector<std::string> GameSession::LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(dataDir() / "Debug.dat"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string GameSession::SaveText() const {
    return ReadFile(dataDir() / "GameData.dat");
}

GameSession RunGameSession(const fs::path& dir, double seconds, uint64_t seed,
                           const std::vector<std::string>& extra) {
    GameSession session;
    session.dir = dir;
    fs::create_directories(dir);
    std::vector<std::string> args{"--headless",
                                  "--fixed-dt",
                                  kFixedStep,
                                  "--seed",
                                  std::to_string(seed),
                                  "--seconds",
                                  std::to_string(seconds),
                                  "--data-dir",
                                  session.dataDir().string(),
                                  "--report",
                                  (dir / "report.json").string(),
                                  "--screenshot",
                                  session.screenshot().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    session.process = RunGameProcess(args);
    // With exceptions off, text that is not valid JSON gives a discarded value, which becomes null
    // below.
    session.report = nlohmann::json::parse(ReadFile(dir / "report.json"), nullptr, false);
    if (session.report.is_discarded()) session.report = nullptr;
    return session;
}

void WriteSaveFile(const fs::path& dataDir, SaveGameData data) {
    fs::create_directories(dataDir);
    data.Version = engine::Application::version();
    // The digest covers the JSON as it stands before this assignment, so other fields must be set
    // earlier.
    data.HashOfContents = SaveGameController::ContentDigest(data.ToJson());
    WriteFile(dataDir / "GameData.dat", data.ToJson());
}

SaveGameData ReturningPlayer() {
    SaveGameData data;
    data.AgeRangeType = AgeRangeType::EighteenAndOlder;
    data.TutorialEnabled = false;
    return data;
}

bool IsErrorLine(const std::string& line) {
    return line.find(" - LogError: ") != std::string::npos ||
           line.find(" - LogException: ") != std::string::npos;
}

}  // namespace floe::test
