// The cost of one engine frame: empty, and with a thousand objects that each run a small component and an
// endless tween. Heap allocations made during the measured frames are counted by a replaced global
// operator new and reported per frame (the goal in steady state is none).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The least a gameplay component does each frame.
class Ticker final : public engine::Component {
  public:
    int ticks() const { return _ticks; }

  protected:
    void Update() override { ++_ticks; }

  private:
    int _ticks = 0;
};

// Runs frames of `engine` while measuring, and reports the heap allocations of those frames.
void RunFrames(benchmark::State& state, engine::Engine& engine) {
    for (int i = 0; i < 10; ++i)
        engine.Tick(kFrame);  // first frames: Start calls, tweens reading their start
    const size_t before = floe::bench::AllocationCount();
    for (auto _ : state)
        engine.Tick(kFrame);
    const size_t made = floe::bench::AllocationCount() - before;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine;
    RunFrames(state, engine);
}
BENCHMARK(BM_EmptyFrame);

void BM_TweenedObjectsFrame(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = engine::SceneObject::Create("Bobber");
        o->AddComponent<Ticker>();
        o->transform().SetPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
        engine::DOMoveY(o->transform(), o->transform().position().y + 0.5f, 1.0f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    RunFrames(state, engine);
    state.counters["tweens"] = static_cast<double>(engine.Own<engine::TweenManager>().activeCount());
}
BENCHMARK(BM_TweenedObjectsFrame)->Arg(1000);

// Frames that each start short tweens and a sequence, as a busy menu does: once the pool has grown,
// making them takes nothing from the heap either.
void BM_FrameMakingTweens(benchmark::State& state) {
    engine::Engine engine;
    engine::SceneObject* o = engine::SceneObject::Create("Button");
    engine::Transform* t = &o->transform();
    int completed = 0;
    auto makeSome = [&] {
        engine::DOScale(*t, 1.1f, 3 * kFrame).SetUpdate(true);
        engine::DOPunchScale(*t, {0.05f, 0.05f, 0}, 4 * kFrame, 8);
        engine::Tweens::Sequence()
            .Append(engine::DOMoveX(*t, 1, 2 * kFrame))
            .AppendCallback([&completed] { ++completed; })
            .Append(engine::DOMoveX(*t, 0, 2 * kFrame));
    };
    for (int i = 0; i < 10; ++i) {
        makeSome();
        engine.Tick(kFrame);
    }
    const size_t before = floe::bench::AllocationCount();
    for (auto _ : state) {
        makeSome();
        engine.Tick(kFrame);
    }
    const size_t made = floe::bench::AllocationCount() - before;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["pooled"] = static_cast<double>(engine.Own<engine::TweenManager>().pooledCount());
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_FrameMakingTweens);

}  // namespace

BENCHMARK_MAIN();
