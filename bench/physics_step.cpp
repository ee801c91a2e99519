// One physics step of a busy arena: the player, four penguins and a dozen snowballs moved by their
// transforms across ice patches, snowpiles and the water's edge, with trigger contacts beginning and
// ending all the time. Reports the time per step and the heap allocations per step once warmed up
// (the contact buffers are reused, so this should stay at zero).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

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

using namespace engine;

// Counts contacts the way a gameplay handler would look at them, without allocating.
class ContactCounter : public Component {
  public:
    long events = 0;

  protected:
    void OnTriggerEnter2D(Collider2D& other) override { events += other.CompareTag("Player") ? 2 : 1; }
    void OnTriggerStay2D(Collider2D&) override { ++events; }
    void OnTriggerExit2D(Collider2D&) override { ++events; }
};

struct Mover {
    SceneObject* object;
    float radius, speed, phase;
};

class Arena {
  public:
    Arena() : _world() {
        Log::SetEchoToStderr(false);
        _world.IgnoreLayerCollision(6, 7, true);
        Engine::ConstructionScope scope;
        _movers.push_back({Walker("Player", Rigidbody2D::BodyType::Dynamic, 0.4f, 0), 2.0f, 0.7f, 0});
        for (int i = 0; i < 4; ++i)
            _movers.push_back(
                {Walker("Penguin", Rigidbody2D::BodyType::Kinematic, 0.4f, 7), 3.0f + i, 0.5f, i * 1.5f});
        for (int i = 0; i < 12; ++i)
            _movers.push_back({Walker("Snowball", Rigidbody2D::BodyType::Kinematic, 0.15f, i % 2 ? 6 : 7),
                               1.0f + 0.5f * i, 2.5f, i * 0.5f});
        for (int i = 0; i < 8; ++i)
            Fixed("IceCrack", {-6.0f + 1.7f * i, (i % 3) - 1.0f}, {1.5f, 1.5f});
        for (int i = 0; i < 3; ++i)
            Fixed("Snowpile", {-4.0f + 4.0f * i, 4.0f}, {1, 1});
        Fixed("Bounds", {0, 9}, {20, 2});
        Fixed("Bounds", {0, -9}, {20, 2});
        Fixed("Bounds", {9, 0}, {2, 20});
        Fixed("Bounds", {-9, 0}, {2, 20});
    }

    void Step() {
        _time += 0.02f;
        for (const Mover& m : _movers) {
            float a = m.phase + m.speed * _time;
            m.object->transform().SetPosition({m.radius * std::cos(a), m.radius * std::sin(a) * 1.3f, 0});
        }
        _world.FixedStep(0.02f);
    }
    int touchingPairs() const { return _world.triggerPairCount(); }

  private:
    SceneObject* Walker(const char* tag, Rigidbody2D::BodyType type, float radius, int layer) {
        SceneObject* o = SceneObject::Create(tag);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->AddComponent<Rigidbody2D>(
            Rigidbody2D::Def{.bodyType = type, .linearDrag = 2, .fixedRotation = true});
        o->AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = radius, .isTrigger = true});
        o->AddComponent<ContactCounter>();
        return o;
    }
    void Fixed(const char* tag, Vector2 at, Vector2 size) {
        SceneObject* o = SceneObject::Create(tag);
        o->SetTag(tag);
        o->transform().SetPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = size, .isTrigger = true});
        o->AddComponent<ContactCounter>();
    }

    PhysicsWorld2D _world;
    std::vector<Mover> _movers;
    float _time = 0;
};

void BM_ArenaStep(benchmark::State& state) {
    Engine engine;
    Arena arena;
    for (int i = 0; i < 500; ++i)
        arena.Step();  // every contact buffer has seen its busiest moment
    long before = g_allocations.load();
    long steps = 0;
    for (auto _ : state) {
        arena.Step();
        ++steps;
    }
    state.counters["touchingPairs"] = arena.touchingPairs();
    state.counters["allocsPerStep"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(steps));
}
BENCHMARK(BM_ArenaStep);

}  // namespace

BENCHMARK_MAIN();
