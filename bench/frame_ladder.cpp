// One frame, from the least it can cost to the whole game, measured side by side in one run:
//   BareSdlFrame        clear and present a 1080 x 1920 target, nothing else
//   EmptyEngineFrame    an engine tick with no scene
//   LivePlay/logic      the game itself, the bot playing a run, nothing drawn
//   LivePlay/drawn      the same frame drawn at 1080 x 1920 (and at the game's 540 x 960) and presented
// "/headless" is SDL's software renderer into memory; "/window" is a real window with the renderer SDL
// picks by default (run under xvfb-run without a display). Live play counts only frames of a live run (the
// HUD on top) after ten seconds of warm-up, and counts their heap allocations at the malloc level (SDL's
// and the other libraries' included; tools/malloc_counter).
//
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/floe_bench_frame_ladder
//   floe_bench_frame_ladder --record FOLDER [--size 540x960] [--as-drawn]
//       plays as LivePlay does and writes one frame of it, as a plain SDL program draws it (no static
//       picture, SDL's own turning copies), for floe_bench_bare_replay; --as-drawn: as the game draws it.
//   FLOE_BENCH_FRAME_LOG=FILE floe_bench_frame_ladder --benchmark_filter=drawn_headless_540x960
//       writes each measured frame of live play as a line: its time and what happened in it (see
//       FrameLog), to tell the slow frames' cause.
// scripts/perf.sh runs it with the other figures.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/FrameRecorder.h"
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
#include "engine/render/PreparedCopies.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCopies.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticWorldCache.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/SessionStats.h"

#if __has_include("game/play/game_flow/WorldController.h")
#include "game/play/game_flow/WorldController.h"
#define FLOE_BENCH_HAVE_WORLD 1
#endif

// Text laid out and drawn, and files written, counted for the frame log.
std::atomic<int> g_textMeasured{0}, g_textDrawn{0}, g_filesRenamed{0};

extern "C" {
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    ++g_textMeasured;
    static auto next =
        reinterpret_cast<int (*)(TTF_Font*, const char*, int*, int*)>(dlsym(RTLD_NEXT, "TTF_SizeUTF8"));
    return next(font, text, w, h);
}
int TTF_MeasureUTF8(TTF_Font* font, const char* text, int width, int* extent, int* count) {
    ++g_textMeasured;
    static auto next = reinterpret_cast<int (*)(TTF_Font*, const char*, int, int*, int*)>(
        dlsym(RTLD_NEXT, "TTF_MeasureUTF8"));
    return next(font, text, width, extent, count);
}
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    ++g_textDrawn;
    static auto next = reinterpret_cast<SDL_Surface* (*)(TTF_Font*, const char*, SDL_Color)>(
        dlsym(RTLD_NEXT, "TTF_RenderUTF8_Blended"));
    return next(font, text, fg);
}
SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 ch, SDL_Color fg) {
    ++g_textDrawn;
    static auto next = reinterpret_cast<SDL_Surface* (*)(TTF_Font*, Uint32, SDL_Color)>(
        dlsym(RTLD_NEXT, "TTF_RenderGlyph32_Blended"));
    return next(font, ch, fg);
}
int rename(const char* from, const char* to) {
    ++g_filesRenamed;
    static auto next = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}
}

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

    explicit Display(Target target, int width = kWidth, int height = kHeight) {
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
        def.width = width;
        def.height = height;
        def.vsync = false;  // the cost of a frame, not the display's rate
        window = engine::GameWindow::Create(def, &error);
        if (window && target == Target::Window) {
            // The window opens at the size that fits the display; the benchmark wants its own.
            SDL_SetWindowSize(window->window(), width, height);
            SDL_Event e;
            SDL_PumpEvents();
            while (SDL_PollEvent(&e))
                window->HandleEvent(e);
        }
    }
    // "software 540x960": the renderer and the size of the view drawn.
    std::string label() const {
        if (!window) return "";
        const engine::Letterbox& l = window->letterbox();
        return window->rendererName() + " " + std::to_string(l.viewWidth) + "x" +
               std::to_string(l.viewHeight);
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
    state.SetLabel(d.label());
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
    LiveSession(Target target, bool draw, int width = kWidth, int height = kHeight)
        : _display(target, width, height) {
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
    std::string rendererName() const { return _display.label(); }
    static bool Playing() {
        const floe::WorldController* world = floe::WorldController::Instance();
        return world && world->GamePlaying();
    }
    void Tick() { _engine->Tick(kStep); }
    engine::Renderer& renderer() { return *_renderer; }
    SDL_Renderer* sdl() { return _display.window->renderer(); }
    const engine::GameWindow& window() const { return *_display.window; }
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

constexpr int kTwoMinutes = 120 * 60;

// Into a run and ten seconds of it: pools filled, every kind of penguin seen. Empty, or what went wrong.
std::string WarmUp(LiveSession& s) {
    if (!s.error().empty()) return s.error();
    if (!s.WaitForPlay(kTwoMinutes))
        return "no run started within two minutes of game time (is the bot in this build?)";
    for (int i = 0; i < 600; ++i) {
        s.Tick();
        if (!s.Playing() && !s.WaitForPlay(kTwoMinutes)) return "the bot stopped playing";
    }
    return "";
}

// One line per measured frame (FLOE_BENCH_FRAME_LOG): its time, split into the logic before the first
// drawing call, the drawing and the present, and what the frame did: allocations, art rasterised, textures
// uploaded, copies prepared at their size, turned pictures sampled anew and kept textures made, SDL copies
// (turned ones among them) with the pixels they blend or copy, particle batches and their vertices, text
// measured and drawn, files renamed (saves), and the active sprites (pooled objects coming and going).
class FrameLog {
  public:
    explicit FrameLog(LiveSession& s) : _session(s) {
        const char* path = std::getenv("FLOE_BENCH_FRAME_LOG");
        if (!path || !*path) return;
        _out = std::fopen(path, "w");
        if (!_out) {
            std::fprintf(stderr, "floe_bench_frame_ladder: cannot write the frame log %s\n", path);
            return;
        }
        std::fprintf(
            _out,
            "us logic_us draw_us present_us allocs rasters uploads prepared fills kept copies turned "
            "blended_px modulated_px copied_px batches vertices measured drawn_text renames sprites "
            "rasterised\n");
        floe::bench::FrameRecorder::Get().SetTallying(s.sdl());
        engine::SpriteArt::SetRasterObserver([this](const engine::Sprite& sprite, int w, int h) {
            const std::string& path = sprite.path();
            _rasterised += path.substr(path.find_last_of('/') + 1) + ":" + std::to_string(w) + "x" +
                           std::to_string(h) + ",";
        });
        Take();
    }
    ~FrameLog() {
        if (_out) std::fclose(_out);
        floe::bench::FrameRecorder::Get().SetTallying(nullptr);
        engine::SpriteArt::SetRasterObserver(nullptr);
    }
    bool on() const { return _out != nullptr; }
    // Just before the frame's tick.
    void Start() {
        if (!_out) return;
        Take();
        _rasterised.clear();
        _start = SDL_GetPerformanceCounter();
    }
    void Frame(double us, size_t allocations) {
        if (!_out) return;
        const floe::bench::FrameRecorder::Tally t = floe::bench::FrameRecorder::Get().TakeTally();
        const Counts before = _counts;
        Take();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double logic = t.firstCall ? static_cast<double>(t.firstCall - _start) * 1e6 / freq : us;
        const double present = _session.window().lastPresentSeconds() * 1e6;
        _sprites.clear();
        if (engine::Engine* e = engine::Engine::Current()) e->FindObjectsOfType(_sprites);
        std::fprintf(
            _out, "%.1f %.1f %.1f %.1f %zu %zu %zu %zu %zu %zu %d %d %.0f %.0f %.0f %d %d %d %d %d %zu %s\n",
            us, logic, us - logic - present, present, allocations, _counts.rasters - before.rasters,
            _counts.uploads - before.uploads, _counts.prepared - before.prepared,
            _counts.fills - before.fills, _counts.kept - before.kept, t.copies, t.turned, t.blendedPixels,
            t.modulatedPixels, t.copiedPixels, t.geometry, t.vertices, _counts.measured - before.measured,
            _counts.drawn - before.drawn, _counts.renames - before.renames, _sprites.size(),
            _rasterised.empty() ? "-" : _rasterised.c_str());
        _rasterised.clear();
    }

  private:
    struct Counts {
        size_t rasters = 0, uploads = 0, prepared = 0, fills = 0, kept = 0;
        int measured = 0, drawn = 0, renames = 0;
    };
    void Take() {
        const engine::RenderDevice& d = _session.renderer().device();
        _counts.rasters = d.rasterisations();
        _counts.uploads = d.uploads();
        _counts.prepared = d.preparedCopies().made();
        _counts.fills = d.ownCopies() ? d.ownCopies()->fills() : 0;
        _counts.kept = d.ownCopies() ? d.ownCopies()->made() : 0;
        _counts.measured = g_textMeasured.load();
        _counts.drawn = g_textDrawn.load();
        _counts.renames = g_filesRenamed.load();
        floe::bench::FrameRecorder::Get().TakeTally();
    }

    LiveSession& _session;
    FILE* _out = nullptr;
    Counts _counts;
    Uint64 _start = 0;
    std::vector<engine::SpriteRenderer*> _sprites;
    std::string _rasterised;  // art rasterised in the frame: file and size
};

void BM_LivePlay(benchmark::State& state, Target target, bool draw, int width, int height) {
    engine::Log::SetEchoToStderr(false);
    LiveSession s(target, draw, width, height);
    // FLOE_BENCH_TRIANGLES=1: the copies SDL allocates for go through its triangle filler instead.
    if (std::getenv("FLOE_BENCH_TRIANGLES")) s.renderer().device().SetCopiesAsTriangles(true);
    if (const std::string error = WarmUp(s); !error.empty()) return state.SkipWithError(error.c_str());
    size_t allocations = 0;
    int64_t frames = 0;
    int runsBetween = 0;
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    FrameLog log(s);
    for (auto _ : state) {
        if (!LiveSession::Playing()) {
            // Game over and the menus between runs are not live play.
            state.PauseTiming();
            ++runsBetween;
            bool again = s.WaitForPlay(kTwoMinutes);
            state.ResumeTiming();
            if (!again) return state.SkipWithError("the bot stopped playing");
        }
        if (log.on()) {
            state.PauseTiming();
            log.Start();
            state.ResumeTiming();
        }
        const size_t before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        s.Tick();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        const size_t made = AllocationCount() - before;
        allocations += made;
        ++frames;
        if (log.on()) {
            state.PauseTiming();
            log.Frame(times.back(), made);
            state.ResumeTiming();
        }
    }
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // The spread of single frames: a frame that stalls is what a player sees.
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["p50_us"] = times[times.size() / 2];
        state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    }
    state.counters["runsEnded"] = runsBetween;
    state.SetLabel(draw ? s.rendererName() : "not drawn");
}
BENCHMARK_CAPTURE(BM_LivePlay, logic, Target::Headless, false, kWidth, kHeight)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600);
BENCHMARK_CAPTURE(BM_LivePlay, drawn_headless, Target::Headless, true, kWidth, kHeight)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);
BENCHMARK_CAPTURE(BM_LivePlay, drawn_window, Target::Window, true, kWidth, kHeight)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);
BENCHMARK_CAPTURE(BM_LivePlay, drawn_headless_540x960, Target::Headless, true, 540, 960)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);
BENCHMARK_CAPTURE(BM_LivePlay, drawn_window_540x960, Target::Window, true, 540, 960)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

// One frame of live play as a plain SDL program would draw it, for floe_bench_bare_replay; `asDrawn`:
// the SDL calls the game itself makes for it (the static picture, the copies kept at their size).
int RecordFrame(const std::string& folder, int width, int height, bool asDrawn) {
    engine::Log::SetEchoToStderr(false);
    LiveSession s(Target::Headless, true, width, height);
    if (const std::string error = WarmUp(s); !error.empty()) {
        std::fprintf(stderr, "floe_bench_frame_ladder: %s\n", error.c_str());
        return 1;
    }
    if (!asDrawn) {
        s.renderer().staticCache().SetEnabled(false);
        s.renderer().device().SetPlainCopies(true);
    }
    s.Tick();  // the plain way's textures made and drawn once
    std::filesystem::create_directories(folder);
    auto& recorder = floe::bench::FrameRecorder::Get();
    if (!recorder.Start(folder, s.sdl())) {
        std::fprintf(stderr, "floe_bench_frame_ladder: cannot write %s/frame.txt\n", folder.c_str());
        return 1;
    }
    s.Tick();
    const int steps = recorder.Stop();
    std::printf("recorded %d steps of a %dx%d frame of live play into %s\n", steps, width, height,
                folder.c_str());
    return steps > 0 ? 0 : 1;
}

#else

int RecordFrame(const std::string&, int, int, bool) {
    std::fprintf(stderr, "this build has no WorldController yet: live play cannot be recorded\n");
    return 1;
}

void BM_LivePlay(benchmark::State& state) {
    state.SkipWithError("this build has no WorldController yet: live play cannot be measured");
}
BENCHMARK(BM_LivePlay);

#endif

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--record") != 0) continue;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "floe_bench_frame_ladder: --record needs a folder\n");
            return 2;
        }
        int width = 540, height = 960;
        bool asDrawn = false;
        for (int j = 1; j < argc; ++j)
            asDrawn = asDrawn || std::strcmp(argv[j], "--as-drawn") == 0;
        for (int j = 1; j + 1 < argc; ++j)
            if (std::strcmp(argv[j], "--size") == 0 &&
                std::sscanf(argv[j + 1], "%dx%d", &width, &height) != 2) {
                std::fprintf(stderr, "floe_bench_frame_ladder: --size wants WIDTHxHEIGHT\n");
                return 2;
            }
        return RecordFrame(argv[i + 1], width, height, asDrawn);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
