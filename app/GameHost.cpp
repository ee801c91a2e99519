#include "app/GameHost.h"

#include <SDL.h>
#include <sys/resource.h>
#include <cstdlib>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotDataFolder.h"
#include "app/FrameStats.h"
#include "app/HostLoop.h"
#include "app/HostSession.h"
#include "app/OpenGlProbeCommand.h"
#include "app/ProgressLines.h"
#include "app/bot/AutoplayBot.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutputChoice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/CryptoLibrary.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SessionReport.h"
#include "engine/platform/WindowSignals.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticWorldCache.h"
#include "engine/render/SvgDocument.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/SessionStats.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/GameScenes.h"

namespace floe {

namespace {

// Rasters scale with the window's pixels, so their cache does too: twelve screenfuls of texels, the
// 96 MB the largest window of a 1080 x 1920 display had before, and a quarter of that at 540 x 960.
constexpr size_t kRasterCacheBytesPerPixel = 12 * 4;
constexpr size_t kRasterCacheFloor = 16u << 20;
#ifdef __EMSCRIPTEN__
// The browser's canvas steps between resolutions while it plays (app/browser/CanvasResolution): a step
// gives every sprite a new size at once. A frame makes rasters for this long, later ones draw a sprite's
// raster of the size before until theirs are made; the world's static pictures of earlier sizes are
// kept, as composing one reads the floe's largest art anew (a quarter of a second in chromium).
constexpr double kStepRasterSeconds = 0.004;
constexpr size_t kKeptStaticPictureBytes = 32u << 20;
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int BadValue(const std::string& message) {
    std::fprintf(stderr, "floefight: %s\n", message.c_str());
    return 2;
}

// The folder an output file goes into must exist before the session starts, not be found missing at exit.
std::string CheckOutputFile(const char* option, const std::string& path) {
    if (path.empty()) return "";
    fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return std::string(option) + ": the folder '" + parent.string() + "' does not exist";
    // The writers refuse anything but a regular file at exit; say so now, before the session is played.
    const engine::FileKind kind = engine::FileIO::KindAt(path);
    if (kind != engine::FileKind::None && kind != engine::FileKind::Regular)
        return std::string(option) + ": '" + path + "' is " + std::string(engine::FileIO::KindName(kind)) +
               ", not a regular file";
    return "";
}

double PeakRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The process's threads now: a software OpenGL driver left loaded in the process shows as a dozen more.
int ThreadCount() {
    std::error_code ec;
    int threads = 0;
    for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        ++threads;
    return threads;
}

double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// SDL for the whole session, shut down on every way out.
struct SdlSession {
    bool ok = false;
    explicit SdlSession(bool headless) {
        if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // SDL's first subsystem opens the D-Bus library; the display's connection and its input method
        // (libX11 reads the locale's Compose table a character at a time) then need no dynamic loader,
        // so librsvg, which the loader's logo needs, is opened beside them.
        ok = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
        if (!ok) return;
        engine::SvgDocument::LoadLibraryInBackground();
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    // After the first present: the pad scan is not in the first frame's way, and SDL announces the pads
    // already plugged in as it finds them, as it does a pad plugged in later.
    static void StartGamepads() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            engine::Log::Warning(std::string("Gamepads are not available: ") + SDL_GetError());
    }
    ~SdlSession() { SDL_Quit(); }
};

}  // namespace

// Pauses the audio device while the window is hidden; a module only so that it goes with the others.
class SilentWhileHidden final : public engine::EngineModule {
  public:
    explicit SilentWhileHidden(engine::AudioDevice& device)
        : _subscription(engine::WindowSignals::OnVisibilityChanged(
              [&device](bool visible) { device.SetPaused(!visible); })) {}
    ~SilentWhileHidden() override { engine::WindowSignals::Unsubscribe(_subscription); }
    SilentWhileHidden(const SilentWhileHidden&) = delete;
    SilentWhileHidden& operator=(const SilentWhileHidden&) = delete;

  private:
    int _subscription;
};

// Error and exception lines of the session: the game's log file holds its own errors and the exceptions
// it copied from the engine's stream; the engine's other errors (a missing picture) are counted there.
int ErrorLines() {
    return engine::Log::ErrorCount() - engine::Log::ExceptionCount() + Debug::ErrorCount();
}

HostSetup GameHostSetup(std::function<uint64_t()> allocationCount) {
    HostSetup setup;
    setup.allocationCount = std::move(allocationCount);
    setup.measuredFrame = [] { return SessionStats::InMeasuredPlay(); };
    setup.registerScenes = [](engine::SceneManager& scenes) {
        // --autoplay: a bot plays, through the same buttons and joystick a player uses.
        RegisterGameScenes(scenes, [] {
            if (engine::LaunchArguments::current().autoplay)
                engine::SceneObject::Create("Autoplay Bot")->AddComponent<AutoplayBot>();
#ifdef __EMSCRIPTEN__
            engine::SceneObject::Create("Progress Lines")->AddComponent<ProgressLines>();
#endif
        });
        // The game's part of the report: the runs of this session and the fish in the save file.
        static const int contributor =
            engine::SessionReport::AddContributor([](nlohmann::ordered_json& report) {
                report["runs"] = SessionStats::RunsEnded();
                report["scores"] = SessionStats::Scores();
                report["runSeconds"] = SessionStats::RunSeconds();
                SaveGameController* save = SaveGameController::Instance();
                report["coins"] = save ? save->SaveGameData().Coin : 0;
            });
        (void)contributor;
    };
    setup.installModules = [](engine::Engine& e) {
        std::vector<std::unique_ptr<engine::EngineModule>> modules;
        modules.push_back(std::make_unique<engine::PhysicsWorld2D>(engine::PhysicsWorld2D::Def{}, &e));
        engine::AudioDevice::Configuration audioConfig;
        audioConfig.libraryLogs = engine::LaunchArguments::current().verbose;
        audioConfig.openAfterFirstFrame = true;
        auto audio = std::make_unique<engine::AudioDevice>(audioConfig);
        e.AddModule(audio.get());
        // A hidden or minimised window is silent until it shows again.
        auto silence = std::make_unique<SilentWhileHidden>(*audio);
        modules.push_back(std::move(audio));
        modules.push_back(std::move(silence));
        modules.push_back(std::make_unique<engine::HttpClient>(&e));
        return modules;
    };
    setup.topScreen = []() -> std::string {
        UIController* ui = UIController::Instance();
        return ui ? std::string(ToString(ui->ActiveUI())) : std::string();
    };
    // A panel shows in 0.14 s; the bot looks at a screen for 0.45 s before it taps.
    setup.screenSettleSeconds = 0.35;
    setup.firstScene = kLoaderSceneName;
    return setup;
}

HostSession RunSession(CommandLineOptions o, HostSetup setup, std::string dataDir, uint64_t seed);

int RunHost(const CommandLineOptions& o, const HostSetup& setup) {
    // ---- values that can only be checked against the machine, before anything is written ----------
    if (std::string e = CheckOutputFile("--screenshot", o.screenshot); !e.empty()) return BadValue(e);
    if (std::string e = CheckOutputFile("--report", o.report); !e.empty()) return BadValue(e);
    std::error_code ec;
    if (!o.settingsFile.empty() && !fs::is_regular_file(o.settingsFile, ec)) {
        if (!fs::exists(o.settingsFile, ec))
            return BadValue("--settings: no such file '" + o.settingsFile + "'");
        return BadValue("--settings: '" + o.settingsFile + "' is " +
                        (fs::is_directory(o.settingsFile, ec) ? "a folder" : "a device, pipe or socket") +
                        ", not a JSON file");
    }
    std::vector<std::string> settingsWarnings;
    if (std::string e = HostSettings::Load(engine::Application::dataPath() + "/settings.json", o.settingsFile,
                                           &settingsWarnings);
        !e.empty()) {
        if (!o.settingsFile.empty()) return BadValue("--settings: " + e);
        std::fprintf(stderr, "floefight: %s\n", e.c_str());
        return 1;
    }
    for (const std::string& w : settingsWarnings)
        std::fprintf(stderr, "floefight: %s\n", w.c_str());

    // ---- the persistent data folder --------------------------------------------------------------------
    std::string dataDir = o.dataDir;
    if (dataDir.empty() && o.autoplay) {
        std::string error;
        dataDir = MakeBotDataFolder(&error);
        if (dataDir.empty()) {
            std::fprintf(stderr, "floefight: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "floefight: the bot plays in a fresh data folder, %s (--data-dir names one)\n",
                     dataDir.c_str());
    } else if (dataDir.empty()) {
        char* pref = SDL_GetPrefPath("Corvane", "FloeFight");
        if (!pref) {
            std::fprintf(stderr, "floefight: no folder for the save file: %s\n", SDL_GetError());
            return 1;
        }
        dataDir = pref;
        SDL_free(pref);
    } else {
        fs::create_directories(dataDir, ec);
        if (ec || !fs::is_directory(dataDir))
            return BadValue("--data-dir: cannot use the folder '" + dataDir + "'" +
                            (ec ? ": " + ec.message() : ""));
    }
    engine::Application::SetPersistentDataPath(dataDir);

    engine::LaunchArguments args;
    args.headless = o.headless;
    args.autoplay = o.autoplay;
    args.verbose = o.verbose;
    args.settingsFile = o.settingsFile;
    args.seed = o.seed;
    engine::LaunchArguments::Set(args);
    if (o.verbose) engine::Log::SetEchoInfo(true);

    uint64_t seed = o.seed.value_or(static_cast<uint64_t>(Clock::now().time_since_epoch().count()));
    engine::Random::Seed(seed);
    engine::Application::SetForceOffline(o.offline);
    if (o.headless) {
        engine::Application::SetOpenURLEnabled(false);
        // Nobody listens to a headless run: mix into OpenAL's null output rather than the sound card,
        // unless the player chose an output (tests that record to a wave file do).
        if (!engine::AudioOutputChoice::PlayerChoseOutput()) setenv("ALSOFT_DRIVERS", "null", 1);
    }

    return HostLoop::Run(RunSession(o, setup, dataDir, seed));
}

// The session from the window's opening to its close, one frame per step (see HostSession): the
// options and setup are its own copies, as in the browser it outlives the caller.
HostSession RunSession(CommandLineOptions o, HostSetup setup, std::string dataDir, uint64_t seed) {
    // ---- window and engine --------------------------------------------------------------------------
    SdlSession sdl(o.headless);
    if (!sdl.ok) {
        std::fprintf(stderr, "floefight: SDL could not start: %s\n", SDL_GetError());
        co_return 1;
    }
    engine::GameWindow::Def windowDef;
    windowDef.headless = o.headless;
    windowDef.rendererProbeFile = (fs::path(dataDir) / "RendererProbe.json").string();
    windowDef.placementFile = (fs::path(dataDir) / "Window.json").string();
    windowDef.openGlProbeCommand = OpenGlProbeCommand();
    std::string error;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Create(windowDef, &error);
    if (!window) {
        std::fprintf(stderr, "floefight: %s\n", error.c_str());
        co_return 1;
    }
    engine::EventPump pump(window.get());
    engine::Renderer renderer(*window);
    renderer.device().SetCacheBudgetPerPixel(kRasterCacheBytesPerPixel, kRasterCacheFloor);
#ifdef __EMSCRIPTEN__
    renderer.device().SetRasterBudget(kStepRasterSeconds);
    renderer.staticCache().SetKeptBytes(kKeptStaticPictureBytes);
#endif
    // Headless draws only what a screenshot needs unless --draw asks for every frame.
    renderer.SetDrawEnabled(!o.headless || o.draw);
    // A window is drawn again only when its picture changed; headless --draw measures every frame.
    renderer.SetSkipUnchangedFrames(!o.headless);
    engine::FramePacer pacer;

    FrameStats stats;
    int64_t frames = 0;
    double gameSeconds = 0;
    int exitCode = 0;
    {
        auto engine = std::make_unique<engine::Engine>();
        engine->AddModule(&pump);
        std::vector<std::unique_ptr<engine::EngineModule>> modules;
        if (setup.installModules) modules = setup.installModules(*engine);
        engine->AddModule(&renderer);
        engine::Application::SetPlaying(true);
        if (setup.registerScenes) setup.registerScenes(engine->sceneManager());
        if (!engine->sceneManager().LoadScene(setup.firstScene)) {
            std::fprintf(stderr, "floefight: the first scene '%s' is not registered\n",
                         setup.firstScene.c_str());
            exitCode = 1;
        }

        if (!o.screenshotOn.empty() && !setup.topScreen) {
            std::fprintf(stderr, "floefight: --screenshot-on: this session has no screen stack\n");
            exitCode = 1;
        }
        // Game time at which the awaited screen came on top, while it stays there.
        double screenOnTopSince = -1;
        bool screenReached = false;
        const double settleSeconds = o.screenshotSettle.value_or(setup.screenSettleSeconds);

        uint64_t measuredAllocations = 0;
        int64_t measuredFrames = 0;
        Clock::time_point last = Clock::now();
        while (exitCode == 0 && !engine->quitRequested() && !engine::Application::quitRequested()) {
            if (o.frames && frames >= *o.frames) break;
            // Steps are floats: allow for their rounding, or 50 steps of 0.02 s fall short of 1 s.
            if (o.seconds && gameSeconds >= *o.seconds - 1e-5) break;
            Clock::time_point start = Clock::now();
            double dt = o.fixedDt ? *o.fixedDt : std::chrono::duration<double>(start - last).count();
            if (frames == 0 && !o.fixedDt) dt = 1.0 / 60.0;
            last = start;
            const uint64_t allocationsBefore = setup.allocationCount ? setup.allocationCount() : 0;
            engine->Tick(static_cast<float>(dt));
            if (frames == 0) {
                SdlSession::StartGamepads();
                // The save's digest is first taken in the loader's preload steps.
                engine::CryptoLibrary::LoadInBackground();
            }
            if (setup.allocationCount && setup.measuredFrame && setup.measuredFrame()) {
                measuredAllocations += setup.allocationCount() - allocationsBefore;
                ++measuredFrames;
            }
            ++frames;
            gameSeconds += engine::Time::unscaledDeltaTime();
            // Real-time play keeps to the display's rate (or the game's target); --fixed-dt runs flat out.
            if (!o.fixedDt) {
                int target = engine::Time::targetFrameRate();
                pacer.SetTargetRate(target > 0 ? target : window->refreshRate());
                const bool presented = renderer.drawEnabled() && renderer.presentedLastFrame();
                double blocked = presented ? window->lastPresentSeconds() : 0;
                pacer.Pace(window->vsyncRequested() ? blocked : 0, presented || !renderer.drawEnabled());
            }
            stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!o.screenshotOn.empty()) {
                if (setup.topScreen() != o.screenshotOn)
                    screenOnTopSince = -1;
                else if (screenOnTopSince < 0)
                    screenOnTopSince = gameSeconds;
                if (screenOnTopSince >= 0 && gameSeconds - screenOnTopSince >= settleSeconds - 1e-5) {
                    screenReached = true;
                    break;
                }
            }
            co_await HostSession::NextFrame{};
        }
        if (exitCode == 0 && !o.screenshotOn.empty() && !screenReached) {
            // The last frame would show some other screen under the awaited one's name.
            std::fprintf(stderr,
                         "floefight: --screenshot-on %s: that screen did not come (and settle) within the "
                         "session's %.3f s; no screenshot saved\n",
                         o.screenshotOn.c_str(), gameSeconds);
            exitCode = 1;
        }

        if (exitCode == 0 && !o.screenshot.empty() && !renderer.SaveScreenshot(o.screenshot)) exitCode = 1;

        if (!o.report.empty()) {
            nlohmann::ordered_json report;
            report["frames"] = frames;
            report["gameSeconds"] = Round3(gameSeconds);
            report["frameMs"] = {{"p50", Round3(stats.Percentile(50))},
                                 {"p99", Round3(stats.Percentile(99))},
                                 {"max", Round3(stats.Max())}};
            report["peakRssMB"] = Round3(PeakRssMB());
            report["errors"] = ErrorLines();
            report["seed"] = seed;
            report["renderer"] = window->rendererName();
            report["rendererProbed"] = window->probedOpenGl();
            report["threads"] = ThreadCount();
            report["framesDrawn"] = renderer.framesDrawn();
            if (measuredFrames > 0)
                report["heapAllocsPerFrame"] =
                    Round3(static_cast<double>(measuredAllocations) / static_cast<double>(measuredFrames));
            else
                report["heapAllocsPerFrame"] = nullptr;  // no live play past the warm-up, or not counted
            if (!setup.allocationLevel.empty()) report["heapAllocsCounted"] = setup.allocationLevel;
            engine::SessionReport::Contribute(report);
            // Errors logged by contributors count too.
            report["errors"] = ErrorLines();
            if (!engine::SessionReport::Write(o.report, report) && exitCode == 0) exitCode = 1;
        }
        engine::Application::SetPlaying(false);
        // Scenes go first (their components still talk to the modules), then the modules, newest first.
        engine->UnloadAllScenes();
        while (!modules.empty()) {
            engine->RemoveModule(modules.back().get());
            modules.pop_back();
        }
        engine.reset();
    }
    co_return exitCode;
}

}  // namespace floe
