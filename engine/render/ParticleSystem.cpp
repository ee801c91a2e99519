#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/WorldView.h"

namespace engine {

namespace {
// Effects draw from their own generator so playing them never shifts the game's seeded rolls.
uint64_t nextSeed = 0x9E3779B97F4A7C15ull;
}  // namespace

ParticleSystem::ParticleSystem(const Def& def) : _def(def), _rng(nextSeed += 0x9E3779B97F4A7C15ull) {
    _def.maxParticles = std::max(1, _def.maxParticles);
    if (_def.duration <= 0) _def.duration = 0.0001f;
    _sortingLayerIndex = SortingLayers::IndexOf(_def.sortingLayer);
    _particles.resize(static_cast<size_t>(_def.maxParticles));
    _burstsDone.assign(_def.bursts.size(), 0);
    _vertices.resize(4 * _particles.size());
    _indices.resize(6 * _particles.size());
    for (size_t i = 0; i < _particles.size(); ++i) {
        int b = static_cast<int>(i) * 4;
        int* q = &_indices[i * 6];
        q[0] = b, q[1] = b + 1, q[2] = b + 2, q[3] = b, q[4] = b + 2, q[5] = b + 3;
    }
}

template <class Fn>
void ParticleSystem::ForEachInTree(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren) return;
    // Walks the children without collecting them: playing an effect allocates nothing.
    struct Walk {
        static void Children(SceneObject* o, Fn& f) {
            for (SceneObject* child : o->children()) {
                for (auto& c : child->components())
                    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->isDestroyed()) f(*ps);
                Children(child, f);
            }
        }
    };
    Walk::Children(sceneObject(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) {
        ps._autoStartPending = false;
        if (ps._playing) return;
        ps._playing = ps._emitting = true;
        ps._time = 0;
        ps._emitCarry = 0;
        std::fill(ps._burstsDone.begin(), ps._burstsDone.end(), 0);
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachInTree(withChildren, [behavior](ParticleSystem& ps) {
        ps._autoStartPending = false;
        ps._playing = ps._emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps._count = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) { ps._count = 0; });
}

void ParticleSystem::SetPlayOnAwake(bool play) {
    _def.playOnAwake = play;
    if (!play) _autoStartPending = false;
}

void ParticleSystem::OnEnable() {
    ShowDrawable();
    // Starts at the next simulation step, so a pool that switches playOnAwake off right after making
    // the copy still gets an idle system.
    if (_def.playOnAwake) _autoStartPending = true;
}

void ParticleSystem::Update() {
    Simulate(_def.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

float ParticleSystem::Roll(Range r) {
    // xorshift64*: quick, and good enough for where a spark goes.
    _rng ^= _rng >> 12, _rng ^= _rng << 25, _rng ^= _rng >> 27;
    uint64_t bits = (_rng * 0x2545F4914F6CDD1Dull) >> 40;
    float u = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return r.min + (r.max - r.min) * u;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && _count < _def.maxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle& p = _particles[static_cast<size_t>(_count++)];
    float baseAngle = transform().rotation().EulerAngles().z * kDeg2Rad;
    Vector2 dir{0, 1}, offset{0, 0};
    switch (_def.shape) {
        case Shape::Point: {
            float a = Roll({0, 2 * kPi});
            dir = {std::cos(a), std::sin(a)};
            break;
        }
        case Shape::Circle: {
            float a = Roll({0, 2 * kPi});
            dir = {std::cos(a), std::sin(a)};
            offset = dir * (_def.radius * std::sqrt(Roll({0, 1})));
            break;
        }
        case Shape::Cone: {
            // Up, turned with the object, spread by the cone angle; the base spans +-radius across.
            float a = baseAngle + Roll({-_def.coneAngle, _def.coneAngle}) * kDeg2Rad;
            dir = {-std::sin(a), std::cos(a)};
            float across = Roll({-_def.radius, _def.radius});
            offset = Vector2{std::cos(baseAngle), std::sin(baseAngle)} * across;
            break;
        }
    }
    Vector2 origin = _def.worldSpace ? transform().position().xy() : Vector2{};
    p.position = origin + offset;
    p.velocity = dir * Roll(_def.startSpeed);
    p.age = 0;
    p.lifetime = std::max(0.001f, Roll(_def.startLifetime));
    p.size = Roll(_def.startSize);
    p.rotation = Roll(_def.startRotation);
    p.angularVelocity = Roll(_def.angularVelocity);
}

void ParticleSystem::Simulate(float dt) {
    if (_autoStartPending && _def.playOnAwake) Play(false);
    _autoStartPending = false;
    if (dt < 0) dt = 0;

    // Age and move what is alive first, so particles born this step start at their origin.
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = _particles[static_cast<size_t>(--_count)];
            continue;
        }
        p.velocity += _def.gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }

    if (_emitting) {
        float from = _time;
        _time += dt;
        for (;;) {
            float end = std::min(_time, _def.duration);
            for (size_t b = 0; b < _def.bursts.size(); ++b) {
                const Burst& burst = _def.bursts[b];
                int cycles = std::max(1, burst.cycles);
                while (_burstsDone[b] < cycles && burst.time + _burstsDone[b] * burst.interval <= end) {
                    int lo = std::min(burst.minCount, burst.maxCount),
                        hi = std::max(burst.minCount, burst.maxCount);
                    int n = lo + static_cast<int>(Roll({0, static_cast<float>(hi - lo) + 0.999f}));
                    Emit(n);
                    ++_burstsDone[b];
                }
            }
            _emitCarry += _def.rateOverTime * (end - from);
            int continuous = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(continuous);
            Emit(continuous);
            if (_time < _def.duration) break;
            if (!_def.looping) {
                _emitting = false;
                break;
            }
            _time -= _def.duration;
            from = 0;
            std::fill(_burstsDone.begin(), _burstsDone.end(), 0);
        }
    }
    if (_playing && !_emitting && _count == 0) _playing = false;
}

Color ParticleSystem::ColorAt(float life) const {
    const auto& k = _def.colorOverLifetime;
    if (k.empty()) return _def.startColor;
    if (life <= k.front().time) return _def.startColor * k.front().color;
    for (size_t i = 1; i < k.size(); ++i) {
        if (life <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            float t = span > 0 ? (life - k[i - 1].time) / span : 1;
            return _def.startColor * Color::Lerp(k[i - 1].color, k[i].color, t);
        }
    }
    return _def.startColor * k.back().color;
}

float ParticleSystem::SizeAt(float life) const {
    const auto& k = _def.sizeOverLifetime;
    if (k.empty()) return 1;
    if (life <= k.front().time) return k.front().factor;
    for (size_t i = 1; i < k.size(); ++i) {
        if (life <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            float t = span > 0 ? (life - k[i - 1].time) / span : 1;
            return mathf::Lerp(k[i - 1].factor, k[i].factor, t);
        }
    }
    return k.back().factor;
}

void ParticleSystem::DrawWorld(RenderDevice& device, const WorldView& view) {
    if (_count == 0) return;
    TexturePtr texture;
    if (_def.sprite && _def.sprite->loaded()) {
        float largest = std::max(_def.startSize.min, _def.startSize.max) * view.pixelsPerUnit;
        for (const SizeKey& k : _def.sizeOverLifetime)
            largest = std::max(largest, largest * k.factor);
        texture = device.SpriteTexture(*_def.sprite, largest, largest);
    }
    if (!texture) texture = device.DotTexture();
    Vertex* v = _vertices.data();
    Vector2 origin = _def.worldSpace ? Vector2{} : transform().position().xy();
    int quads = 0;
    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        float life = p.age / p.lifetime;
        Color c = ColorAt(life);
        if (c.a <= 0) continue;
        float half = 0.5f * p.size * SizeAt(life) * view.pixelsPerUnit;
        if (half <= 0) continue;
        Vector2 centre = view.ToView(origin + p.position);
        if (!view.Overlaps(centre, half * 1.5f)) continue;
        float cs = std::cos(p.rotation * kDeg2Rad) * half, sn = std::sin(p.rotation * kDeg2Rad) * half;
        Vertex* q = v + quads * 4;
        // Corners counter-clockwise from the top-left of the picture.
        q[0] = {{centre.x - cs - sn, centre.y - sn + cs}, c, {0, 0}};
        q[1] = {{centre.x - cs + sn, centre.y - sn - cs}, c, {0, 1}};
        q[2] = {{centre.x + cs + sn, centre.y + sn - cs}, c, {1, 1}};
        q[3] = {{centre.x + cs - sn, centre.y + sn + cs}, c, {1, 0}};
        ++quads;
    }
    if (quads > 0) device.DrawGeometry(texture.get(), v, quads * 4, _indices.data(), quads * 6);
}

}  // namespace engine
