#pragma once
// The game's command line. A bad option or value is reported with a clear message and exit status 2
// before anything is written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace floe {

struct CommandLineOptions {
    bool headless = false;
    bool draw = false;  // headless: draw every frame (rendering benchmarks)
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> fixedDt;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string settingsFile;
    bool offline = false;
    std::string screenshot;
    // With --screenshot: the screen (a UIType name, as the screen stack spells it) whose settled
    // picture is taken, ending the session there.
    std::string screenshotOn;
    // How long that screen must have stayed on top; unset: the host's own settling time.
    std::optional<double> screenshotSettle;
    bool autoplay = false;
    bool verbose = false;  // the engine's plain log lines and the sound libraries' own messages on stderr
    std::string report;
    bool writeCreditsReadme = false;
    bool help = false;
    bool version = false;
};

struct CommandLineResult {
    CommandLineOptions options;
    std::string error;  // empty when the line was good
    bool ok() const { return error.empty(); }
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();

}  // namespace floe
