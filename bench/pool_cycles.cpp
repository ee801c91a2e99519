// Taking objects from warm pools and giving them back, as a run does all the time: it must not touch
// the heap. Reports the time per get/return cycle and heap allocations per 10,000 cycles.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "game/play/gameplay/PoolController.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using engine::SceneObject;

void BM_WarmPoolCycles(benchmark::State& state) {
    engine::Engine engine;
    engine::Prefab snowball("Snowball",
                            [](SceneObject* parent) { return SceneObject::Create("Snowball", parent); });
    engine::Prefab penguin("Penguin",
                           [](SceneObject* parent) { return SceneObject::Create("Penguin", parent); });
    floe::PoolController::Def def;
    def.pools.push_back({floe::PoolType::Snowball, floe::PoolData::Of(&snowball, 32)});
    def.pools.push_back({floe::PoolType::Penguin, floe::PoolData::Of(&penguin, 8)});
    auto* pools = SceneObject::Create("Pools")->AddComponent<floe::PoolController>(std::move(def));
    SceneObject* inPlay = SceneObject::Create("In Play");
    SceneObject* taken[16];
    auto cycle = [&] {
        for (int k = 0; k < 16; ++k) {
            taken[k] =
                pools->GetPooledObject(k % 4 == 0 ? floe::PoolType::Penguin : floe::PoolType::Snowball);
            taken[k]->SetActive(true);
            taken[k]->SetParent(inPlay, true);
        }
        for (int k = 0; k < 16; ++k)
            pools->ReturnPooledObject(k % 4 == 0 ? floe::PoolType::Penguin : floe::PoolType::Snowball,
                                      taken[k]);
    };
    cycle();  // warm: every list has its final size
    long allocations = 0;
    int64_t cycles = 0;
    for (auto _ : state) {
        long before = g_allocations.load();
        for (int i = 0; i < 10000 / 16; ++i)
            cycle();
        allocations += g_allocations.load() - before;
        cycles += 10000;
    }
    state.counters["allocsPer10000Cycles"] =
        benchmark::Counter(static_cast<double>(allocations) * 10000.0 / static_cast<double>(cycles));
    state.SetItemsProcessed(cycles);
}
BENCHMARK(BM_WarmPoolCycles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
