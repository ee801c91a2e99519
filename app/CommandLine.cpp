#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "game/kit/types/GameEnums.h"

namespace floe {

namespace {

bool ParseInt(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The game's clock and frame deltas are single precision: a smaller step rounds to nothing, or stops
// moving the clock a few minutes into a session, and the session then never reaches its end.
constexpr double kMinFixedDt = 0.0001;

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The screens a developer can wait for: every entry of the screen stack but its bottom, Display.
constexpr int kFirstScreen = static_cast<int>(UIType::Game);
constexpr int kLastScreen = static_cast<int>(UIType::Controls);

std::string ScreenNames() {
    std::string names;
    for (int i = kFirstScreen; i <= kLastScreen; ++i)
        names += (names.empty() ? "" : ", ") + std::string(ToString(static_cast<UIType>(i)));
    return names;
}

// Case does not matter: "gameover" names GameOver.
std::string ScreenNamed(const std::string& text) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    for (int i = kFirstScreen; i <= kLastScreen; ++i) {
        std::string_view name = ToString(static_cast<UIType>(i));
        if (lower(name) == lower(text)) return std::string(name);
    }
    return "";
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLineOptions& o = result.options;
    using Flag = std::function<void()>;
    using Valued = std::function<std::string(const std::string&)>;  // returns an error text or ""

    const std::map<std::string, Flag> flags = {
        {"--headless", [&] { o.headless = true; }},
        {"--draw", [&] { o.draw = true; }},
        {"--offline", [&] { o.offline = true; }},
        {"--autoplay", [&] { o.autoplay = true; }},
        {"--verbose", [&] { o.verbose = true; }},
        {"--write-credits-readme", [&] { o.writeCreditsReadme = true; }},
        {"--help", [&] { o.help = true; }},
        {"-h", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
    };
    const std::map<std::string, Valued> valued = {
        {"--frames",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!ParseInt(v, n) || n <= 0) return "expects a whole number of frames above 0";
             o.frames = n;
             return "";
         }},
        {"--seconds",
         [&](const std::string& v) -> std::string {
             double s = 0;
             if (!ParseDouble(v, s) || s <= 0) return "expects a number of seconds above 0";
             o.seconds = s;
             return "";
         }},
        {"--fixed-dt",
         [&](const std::string& v) -> std::string {
             double s = 0;
             if (!ParseDouble(v, s) || s < kMinFixedDt || s > 1)
                 return "expects a step in seconds from 0.0001 to 1";
             o.fixedDt = s;
             return "";
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!ParseInt(v, n) || n < 0) return "expects a whole number of 0 or more";
             o.seed = static_cast<uint64_t>(n);
             return "";
         }},
        {"--data-dir",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "expects a folder";
             o.dataDir = v;
             return "";
         }},
        {"--settings",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "expects a JSON file";
             o.settingsFile = v;
             return "";
         }},
        {"--screenshot",
         [&](const std::string& v) -> std::string {
             if (!EndsWith(v, ".png")) return "expects a file name ending in .png";
             o.screenshot = v;
             return "";
         }},
        {"--screenshot-on",
         [&](const std::string& v) -> std::string {
             o.screenshotOn = ScreenNamed(v);
             if (o.screenshotOn.empty()) return "expects one of the screens " + ScreenNames();
             return "";
         }},
        {"--screenshot-settle",
         [&](const std::string& v) -> std::string {
             double s = 0;
             if (!ParseDouble(v, s) || s <= 0) return "expects a number of seconds above 0";
             o.screenshotSettle = s;
             return "";
         }},
        {"--report",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "expects a file name";
             o.report = v;
             return "";
         }},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        if (auto f = flags.find(arg); f != flags.end()) {
            if (hasInlineValue) {
                result.error = arg + " takes no value";
                return result;
            }
            f->second();
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            result.error = "unknown option '" + args[i] + "' (see --help)";
            return result;
        }
        if (!hasInlineValue) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return result;
            }
            value = args[++i];
        }
        if (std::string err = v->second(value); !err.empty()) {
            result.error = arg + " " + err + ", not '" + value + "'";
            return result;
        }
    }
    if (!o.screenshotOn.empty() && o.screenshot.empty())
        result.error = "--screenshot-on needs --screenshot FILE.png to save the picture in";
    else if (o.screenshotSettle && o.screenshotOn.empty())
        result.error = "--screenshot-settle needs --screenshot-on SCREEN";
    return result;
}

std::string CommandLineHelp() {
    return "Usage: floefight [options]\n"
           "Plays Floe Fight in a window.\n"
           "\n"
           "  --headless            no window: render with the software renderer into memory\n"
           "  --draw                with --headless, draw every frame (for rendering benchmarks)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --fixed-dt S          advance every frame by S seconds (repeatable runs, as fast as possible)\n"
           "  --seed N              seed the random source\n"
           "  --data-dir DIR        keep the save file and log in DIR (default: the user's data folder)\n"
           "  --settings FILE       JSON whose keys override the host settings\n"
           "  --offline             report the internet as not reachable\n"
           "  --screenshot FILE.png save the last frame at exit\n"
           "  --screenshot-on SCREEN with --screenshot, save the picture once SCREEN has been on top a\n"
           "                        moment (its show animation done), then end the session; SCREEN is a\n"
           "                        name of the screen stack: Privacy (the age gate), MainMenu, Game (a\n"
           "                        run), Shop, GameOver, Pause, Options, ... (any case)\n"
           "  --screenshot-settle S with --screenshot-on, how long (game seconds) SCREEN must stay on top\n"
           "                        (default: just past its show animation), e.g. 10 for a run under way\n"
           "  --autoplay            let a bot play: the age gate, menus, tutorial, runs and the shop\n"
           "                        (without --data-dir, in a fresh temporary folder: never your save)\n"
           "  --report FILE.json    write a summary of the session at exit\n"
           "  --verbose             also print the engine's plain log lines and the sound libraries' "
           "messages\n"
           "  --write-credits-readme rewrite content/floe-fight/README.md of this source tree (credits and\n"
           "                        development log from assets/data/bitbucket.json), then exit; the README\n"
           "                        must exist, and the repository's own README.md is never touched\n"
           "  --version             print the version and exit\n"
           "  --help                print this help and exit\n";
}

}  // namespace floe
