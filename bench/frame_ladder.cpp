// One frame, from the least it can cost to the whole game, measured side by side in one run:
//   BareSdlFrame        clear and present a 1080 x 1920 target, nothing else
//   EmptyEngineFrame    an engine tick with no scene
//   LivePlay/logic      the game itself, the bot playing a run, nothing drawn
//   LivePlay/drawn      the same frame drawn at 1080 x 1920 and presented
// "/headless" is SDL's software renderer into memory; "/window" is a real window with the renderer SDL
// picks by default (run under xvfb-run without a display). Live play counts only frames of a live run (the
// HUD on top) after ten seconds of warm-up, and counts their heap allocations.
//
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/floe_bench_frame_ladder
// scripts/perf.sh runs it with the other figures.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "bench/support/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/Input.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/render/Renderer.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/SessionStats.h"

#if __has_include("game/play/game_flow/WorldController.h")
#include "game/play/game_flow/WorldController.h"
#define FLOE_BENCH_HAVE_WORLD 1
#endif

namespace {

namespace fs = std::filesystem;
using floe::bench::AllocationCount;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kStep = 1.0f / 60.0f;

enum class Target { Headless, Window };

// SDL and one 1080 x 1920 target for the length of a benchmark.
struct Display {
    std::unique_ptr<engine::GameWindow> window;
    std::string error;

    explicit Display(Target target) {
        if (target == Target::Headless) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        } else {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "", SDL_HINT_OVERRIDE);
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
                error = "no display: run under xvfb-run";
                return;
            }
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = SDL_GetError();
            return;
        }
        engine::GameWindow::Def def;
        def.headless = target == Target::Headless;
        def.width = kWidth;
        def.height = kHeight;
        def.vsync = false;  // the cost of a frame, not the display's rate
        window = engine::GameWindow::Create(def, &error);
    }
    ~Display() {
        window.reset();
        SDL_Quit();
    }
};

void BM_BareSdlFrame(benchmark::State& state, Target target) {
    Display d(target);
    if (!d.window) return state.SkipWithError(d.error.c_str());
    SDL_Renderer* r = d.window->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 27, 79, 122, 255);
        SDL_RenderClear(r);
        d.window->Present();
    }
    state.SetLabel(d.window->rendererName());
}
BENCHMARK_CAPTURE(BM_BareSdlFrame, headless, Target::Headless)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareSdlFrame, window, Target::Window)->Unit(benchmark::kMicrosecond);

void BM_EmptyEngineFrame(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 10; ++i)
        engine.Tick(kStep);
    const size_t before = AllocationCount();
    for (auto _ : state)
        engine.Tick(kStep);
    state.counters["allocsPerFrame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

#ifdef FLOE_BENCH_HAVE_WORLD

// The game as the host runs it (see app/GameHost.cpp), with the bot playing, on a private data folder.
class LiveSession {
  public:
    LiveSession(Target target, bool draw) : _display(target) {
        if (!_display.window) {
            _error = _display.error;
            return;
        }
        _folder = fs::temp_directory_path() / ("floe-bench-live-" + std::to_string(::getpid()));
        fs::create_directories(_folder);
        engine::Application::SetPersistentDataPath(_folder.string());
        WriteAnsweredSave();
        std::vector<std::string> warnings;
        floe::HostSettings::Load(engine::Application::dataPath() + "/settings.json", "", &warnings);
        engine::LaunchArguments args;
        args.headless = target == Target::Headless;
        args.autoplay = true;
        args.seed = 7;
        engine::LaunchArguments::Set(args);
        engine::Random::Seed(7);
        // What the previous session in this process left behind: its run counts (a new Engine brings a
        // clean clock, input and window signals).
        floe::SessionStats::Reset();
        engine::Application::SetForceOffline(true);  // no feed request leaves the machine
        engine::Application::SetOpenURLEnabled(false);

        _pump = std::make_unique<engine::EventPump>(_display.window.get());
        _renderer = std::make_unique<engine::Renderer>(*_display.window);
        _renderer->SetDrawEnabled(draw);
        _engine = std::make_unique<engine::Engine>();
        _engine->AddModule(_pump.get());
        floe::HostSetup setup = floe::GameHostSetup();
        _modules = setup.installModules(*_engine);
        _engine->AddModule(_renderer.get());
        engine::Application::SetPlaying(true);
        setup.registerScenes(_engine->sceneManager());
        if (!_engine->sceneManager().LoadScene(setup.firstScene))
            _error = "the first scene is not registered";
    }
    ~LiveSession() {
        if (_engine) {
            engine::Application::SetPlaying(false);
            _engine->UnloadAllScenes();
            while (!_modules.empty()) {
                _engine->RemoveModule(_modules.back().get());
                _modules.pop_back();
            }
            _engine.reset();
        }
        _renderer.reset();
        _pump.reset();
        std::error_code ec;
        if (!_folder.empty()) fs::remove_all(_folder, ec);
    }

    const std::string& error() const { return _error; }
    std::string rendererName() const { return _display.window ? _display.window->rendererName() : ""; }
    static bool Playing() {
        const floe::WorldController* world = floe::WorldController::Instance();
        return world && world->GamePlaying();
    }
    void Tick() { _engine->Tick(kStep); }
    // Ticks until a run is live; false if none is within `frames`.
    bool WaitForPlay(int frames) {
        for (int i = 0; i < frames && !Playing(); ++i)
            Tick();
        return Playing();
    }

  private:
    // A player who has answered the age gate and seen the tutorial: the bot goes straight to the runs.
    void WriteAnsweredSave() const {
        floe::SaveGameData d;
        d.Version = engine::Application::version();
        d.AgeRangeType = floe::AgeRangeType::EighteenAndOlder;
        d.TutorialEnabled = false;
        d.HashOfContents = floe::SaveGameController::ContentDigest(d.ToJson());
        engine::FileIO::WriteTextAtomically((_folder / "GameData.dat").string(), d.ToJson());
    }

    Display _display;
    fs::path _folder;
    std::unique_ptr<engine::EventPump> _pump;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::Engine> _engine;
    std::vector<std::unique_ptr<engine::EngineModule>> _modules;
    std::string _error;
};

void BM_LivePlay(benchmark::State& state, Target target, bool draw) {
    engine::Log::SetEchoToStderr(false);
    LiveSession s(target, draw);
    if (!s.error().empty()) return state.SkipWithError(s.error().c_str());
    constexpr int kTwoMinutes = 120 * 60;
    if (!s.WaitForPlay(kTwoMinutes))
        return state.SkipWithError(
            "no run started within two minutes of game time (is the bot in this build?)");
    for (int i = 0; i < 600; ++i) {  // ten seconds of play: pools filled, every kind of penguin seen
        s.Tick();
        if (!s.Playing() && !s.WaitForPlay(kTwoMinutes))
            return state.SkipWithError("the bot stopped playing");
    }
    size_t allocations = 0;
    int64_t frames = 0;
    int runsBetween = 0;
    for (auto _ : state) {
        if (!LiveSession::Playing()) {
            // Game over and the menus between runs are not live play.
            state.PauseTiming();
            ++runsBetween;
            bool again = s.WaitForPlay(kTwoMinutes);
            state.ResumeTiming();
            if (!again) return state.SkipWithError("the bot stopped playing");
        }
        const size_t before = AllocationCount();
        s.Tick();
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["runsEnded"] = runsBetween;
    state.SetLabel(draw ? s.rendererName() : "not drawn");
}
BENCHMARK_CAPTURE(BM_LivePlay, logic, Target::Headless, false)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600);
BENCHMARK_CAPTURE(BM_LivePlay, drawn_headless, Target::Headless, true)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);
BENCHMARK_CAPTURE(BM_LivePlay, drawn_window, Target::Window, true)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

#else

void BM_LivePlay(benchmark::State& state) {
    state.SkipWithError("this build has no WorldController yet: live play cannot be measured");
}
BENCHMARK(BM_LivePlay);

#endif

}  // namespace

BENCHMARK_MAIN();
