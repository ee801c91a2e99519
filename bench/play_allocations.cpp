// Heap allocations per frame of live play and peak resident memory of the whole game, as its report
// gives them: the bot plays headless at a fixed step (the game's own --report figures
// heapAllocsPerFrame and peakRssMB), once drawing only what a screenshot needs and once drawing every
// frame. Each session runs in a child process of its own, so that one session's memory and its
// one-time start-up do not count in the other's. The goals: 0 allocations per frame either way, and a
// headless peak under 60 MB.
//
//   floe_bench_play_allocations [--benchmark_filter=Headless] (game seconds: FLOE_BENCH_SECONDS, 300)

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "bench/support/CountingAllocator.h"

namespace {

double SessionSeconds() {
    const char* text = std::getenv("FLOE_BENCH_SECONDS");
    const double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 300;
}

// Plays one session in a child process; the report it wrote, or null when it failed.
nlohmann::json PlayInChild(bool draw, uint64_t seed) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("floe-bench-play-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path report = dir / "report.json";
    const pid_t child = ::fork();
    if (child == 0) {
        floe::CommandLineOptions o;
        o.headless = true;
        o.draw = draw;
        o.autoplay = true;
        o.seed = seed;
        o.fixedDt = 0.016667;
        o.seconds = SessionSeconds();
        o.dataDir = (dir / "data").string();
        o.report = report.string();
        const int status = floe::RunHost(
            o, floe::GameHostSetup([] { return static_cast<uint64_t>(floe::bench::AllocationCount()); }));
        std::_Exit(status);
    }
    int status = 1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    fs::remove_all(dir);
    return j.is_discarded() ? nlohmann::json() : j;
}

void Play(benchmark::State& state, bool draw) {
    nlohmann::json report;
    for (auto _ : state)
        report = PlayInChild(draw, static_cast<uint64_t>(state.range(0)));
    if (!report.is_object())
        return state.SkipWithError("the session failed; run floefight by hand to see why");
    const nlohmann::json& allocations = report["heapAllocsPerFrame"];
    if (!allocations.is_number()) return state.SkipWithError("no frame of live play was measured");
    state.counters["allocsPerFrame"] = allocations.get<double>();
    state.counters["peakRssMB"] = report["peakRssMB"].get<double>();
    state.counters["frames"] = report["frames"].get<double>();
}

void BM_Headless(benchmark::State& state) {
    Play(state, false);
}
void BM_HeadlessDrawn(benchmark::State& state) {
    Play(state, true);
}

BENCHMARK(BM_Headless)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeadlessDrawn)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
