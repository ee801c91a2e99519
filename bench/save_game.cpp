// What one save of GameData.dat costs, whole and by step: serialise the record, take its digest, and write
// it (temporary file, fsync, rename, folder sync). The whole save runs as the game calls it, through
// SaveGameController::SaveGame, into a real folder: FLOE_BENCH_DIR if set, else the temporary folder. Each
// save is timed on its own, so the median and the slowest show besides the mean; the whole save also
// counts its heap allocations (a save happens at every fish picked up, in the middle of play).
//
//   build/release/bench/floe_bench_save_game --benchmark_repetitions=1

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "game/play/game_flow/SaveGameController.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Folder {
    fs::path path;
    Folder() {
        const char* base = std::getenv("FLOE_BENCH_DIR");
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        path = root / ("floe-bench-save-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A record as a player has it after a while: scores, bought items, a full score list.
floe::SaveGameData PlayedRecord() {
    floe::SaveGameData d;
    d.Version = engine::Application::version();
    d.Coin = 12345;
    d.HighScore = 321;
    d.GamePlayCounter = 87;
    d.GameOverScoreList = {12, 54, 3, 99, 321, 7, 8, 15, 40, 2};
    for (int i = 0; i < floe::kShopItemCount; i += 3)
        d.OwnShopItemArray[i] = true;
    d.AgeRangeType = floe::AgeRangeType::EighteenAndOlder;
    return d;
}

// Times each iteration by hand and adds the median and the slowest as counters (microseconds).
template <class Step>
void TimeEach(benchmark::State& state, Step&& step) {
    std::vector<double> samples;
    samples.reserve(4096);
    for (auto _ : state) {
        const auto start = Clock::now();
        step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["max_us"] = samples.back();
}

void BM_SaveGame(benchmark::State& state) {
    Folder folder;
    engine::Application::SetPersistentDataPath(folder.path.string());
    engine::Engine engine;
    auto* save = engine::SceneObject::Create("Save")->AddComponent<floe::SaveGameController>();
    save->SaveGameData() = PlayedRecord();
    int32_t coins = 0;
    save->SaveGame();  // the first save sizes the kept buffers
    size_t allocations = 0;
    TimeEach(state, [&] {
        save->SaveGameData().Coin = ++coins;  // a coin picked up: the game saves at once
        const size_t before = floe::bench::AllocationCount();
        if (!save->SaveGame()) state.SkipWithError("the save failed");
        allocations += floe::bench::AllocationCount() - before;
    });
    state.counters["allocs_per_save"] = static_cast<double>(allocations) / static_cast<double>(coins);
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.path / "GameData.dat"));
    state.SetLabel(folder.path.parent_path().string());
}
BENCHMARK(BM_SaveGame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_SaveSerialise(benchmark::State& state) {
    const floe::SaveGameData record = PlayedRecord();
    TimeEach(state, [&] { benchmark::DoNotOptimize(record.ToJson()); });
}
BENCHMARK(BM_SaveSerialise)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveDigest(benchmark::State& state) {
    const std::string text = PlayedRecord().ToJson();
    TimeEach(state, [&] { benchmark::DoNotOptimize(floe::SaveGameController::ContentDigest(text)); });
}
BENCHMARK(BM_SaveDigest)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Write, fsync, rename and folder sync: the part the disk decides.
void BM_SaveWriteAtomically(benchmark::State& state) {
    Folder folder;
    const std::string path = (folder.path / "GameData.dat").string();
    const std::string text = PlayedRecord().ToJson();
    TimeEach(state, [&] {
        if (!engine::FileIO::WriteTextAtomically(path, text).ok) state.SkipWithError("the write failed");
    });
}
BENCHMARK(BM_SaveWriteAtomically)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
