#pragma once
// Small visual effects: puffs, sprays and sparkles made of many short-lived quads. A system emits in
// bursts and/or continuously for `duration` seconds (again and again when looping), moves its particles
// by speed and gravity, and changes their size and colour over their life. Storage is fixed when the
// system is made (maxParticles), so steady play allocates nothing; emission beyond it is dropped.
// Simulation runs in scaled time, so a paused game freezes its effects (unless useUnscaledTime).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class ParticleSystem final : public Component, public WorldDrawable {
  public:
    enum class Shape { Point, Circle, Cone };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // A value picked uniformly between min and max for each particle.
    struct Range {
        float min = 0, max = 0;
        constexpr Range() = default;
        constexpr Range(float v) : min(v), max(v) {}  // NOLINT: a constant is a range of one value
        constexpr Range(float lo, float hi) : min(lo), max(hi) {}
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int minCount = 10, maxCount = 10;
        int cycles = 1;         // how many times the burst repeats
        float interval = 0.1f;  // seconds between repeats
    };
    struct ColorKey {
        float time;  // 0..1 of a particle's life
        Color color;
    };
    struct SizeKey {
        float time;    // 0..1 of a particle's life
        float factor;  // times the start size
    };
    struct Def {
        int maxParticles = 64;
        float duration = 1;  // seconds of one emission cycle
        bool looping = false;
        bool playOnAwake = true;
        Range startLifetime{1};
        Range startSpeed{2};       // world units per second
        Range startSize{0.2f};     // world units across
        Range startRotation{0};    // degrees
        Range angularVelocity{0};  // degrees per second
        Color startColor = Color::White();
        Vector2 gravity{0, 0};   // world units per second squared
        float rateOverTime = 0;  // particles per second, besides the bursts
        std::vector<Burst> bursts{};
        Shape shape = Shape::Cone;
        float radius = 0;      // circle radius, or the cone's base half-width (world units)
        float coneAngle = 25;  // cone: half-angle about the object's up, degrees
        // Colour multiplied over life (start colour x key colour); none keeps the start colour.
        std::vector<ColorKey> colorOverLifetime{};
        std::vector<SizeKey> sizeOverLifetime{};
        // World space leaves emitted particles where they are when the system moves.
        bool worldSpace = true;
        bool useUnscaledTime = false;
        SpritePtr sprite{};  // nullptr: a soft round dot
        std::string sortingLayer = "Effects";
        int sortingOrder = 0;
    };

    ParticleSystem() : ParticleSystem(Def{}) {}
    explicit ParticleSystem(const Def& def);

    // Starts emitting from the start of the cycle (no effect while already playing).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes every live particle at once.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // Playing from Play until emission has ended and the last particle has died, or until Stop.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool IsAlive() const { return _playing || _count > 0; }
    int particleCount() const { return _count; }
    int maxParticles() const { return _def.maxParticles; }
    float time() const { return _time; }
    bool playOnAwake() const { return _def.playOnAwake; }
    // Pools switch this off on their copies so they wait for a request.
    void SetPlayOnAwake(bool play);
    const Def& def() const { return _def; }

    int sortingLayerIndex() const override { return _sortingLayerIndex; }
    int sortingOrder() const override { return _def.sortingOrder; }
    void DrawWorld(RenderDevice& device, const WorldView& view) override;

    // Advances by `dt` seconds (Update does this each frame).
    void Simulate(float dt);

  protected:
    void OnEnable() override;
    void OnDisable() override { HideDrawable(); }
    void Update() override;

  private:
    struct Particle {
        Vector2 position, velocity;
        float age, lifetime, size, rotation, angularVelocity;
    };
    template <class Fn>
    void ForEachInTree(bool withChildren, Fn fn);
    void EmitOne();
    float Roll(Range r);
    Color ColorAt(float life) const;
    float SizeAt(float life) const;

    Def _def;
    int _sortingLayerIndex;
    std::vector<Particle> _particles;  // fixed capacity; the first _count are alive
    std::vector<int> _burstsDone;      // cycles of each burst emitted this cycle
    std::vector<Vertex> _vertices;     // sized once, four per particle
    std::vector<int> _indices;
    int _count = 0;
    float _time = 0;
    float _emitCarry = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _autoStartPending = false;
    uint64_t _rng;
};

}  // namespace engine
