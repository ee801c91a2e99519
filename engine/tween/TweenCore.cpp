#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"

namespace engine::detail {

namespace {

// A tween shorter than a frame may pass many loops in one step; past this many only the end state of the
// step is shown, so a tiny duration with endless loops can never stall a frame.
constexpr int kMaxLoopCrossingsPerStep = 100;
// More swings than this in one punch or shake would only be noise (and a vibrato typed wrong).
constexpr float kMaxSwings = 1000;

int Swings(int vibrato, float duration, int least) {
    const float swings =
        std::clamp(static_cast<float>(vibrato) * duration, static_cast<float>(least), kMaxSwings);
    return static_cast<int>(swings);
}

// An angle read back from a rotation lands a hair under 360 after a full turn; that is 0, or the next full
// turn from there would be two.
float NearZeroAngle(float degrees) {
    return degrees > 360.0f - 1e-3f ? degrees - 360.0f : degrees;
}

Quaternion LoadQuaternion(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
void StoreQuaternion(Quaternion q, float* v) {
    v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
}
Vector3 LoadVector3(const float* v) {
    return {v[0], v[1], v[2]};
}

// The rotation `delta` applied `times` times (for incremental loops of shortest-way rotations).
Quaternion Power(Quaternion delta, int times) {
    if (times == 0) return Quaternion::Identity();
    Quaternion d = delta.Normalized();
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    float halfAngle = std::acos(std::clamp(d.w, -1.0f, 1.0f));
    float s = std::sin(halfAngle);
    if (s < 1e-6f) return Quaternion::Identity();
    Vector3 axis{d.x / s, d.y / s, d.z / s};
    return Quaternion::AngleAxis(2 * halfAngle * kRad2Deg * static_cast<float>(times), axis);
}

void ReportCallbackException(const char* what) {
    Log::Exception(what, "Tween callback");
}

}  // namespace

float ValidSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Warning(std::string("A tween ") + what + " of " + std::to_string(seconds) +
                 " s is not valid; using 0");
    return 0;
}

void WarnNested(const char* operation) {
    Log::Warning(std::string(operation) +
                 " was called on a tween inside a sequence; the sequence decides that");
}

TweenCore::TweenCore() {
    children.reserve(4);
}

void TweenCore::Reset() {
    parent = nullptr;
    kind = NodeKind::Tweener;
    duration = 0;
    delay = 0;
    loops = 1;
    loopType = LoopType::Restart;
    ease = kDefaultEase;
    overshoot = kDefaultOvershoot;
    period = 0;
    customEase.Reset();
    relative = false;
    independentUpdate = false;
    autoKill = true;
    target = nullptr;
    link = nullptr;
    onStart.Reset();
    onUpdate.Reset();
    onStepComplete.Reset();
    onComplete.Reset();
    onKill.Reset();
    killed = false;
    started = false;
    delayDone = false;
    playing = true;
    complete = false;
    delayElapsed = 0;
    position = 0;
    completedLoops = 0;
    property = PropertyType::Float;
    motion = Motion::None;
    givenIsEuler = false;
    std::fill(std::begin(given), std::end(given), 0.0f);
    std::fill(std::begin(start), std::end(start), 0.0f);
    std::fill(std::begin(change), std::end(change), 0.0f);
    std::fill(std::begin(endRotation), std::end(endRotation), 0.0f);
    std::fill(std::begin(lastOffset), std::end(lastOffset), 0.0f);
    vibrato = 10;
    elasticity = 1;
    randomness = 90;
    fadeOut = true;
    shakeDirections = ShakeDirections::Alternating;
    getter.Reset();
    setter.Reset();
    waypoints.clear();
    children.clear();
    playhead = 0;
    lastInsertAt = 0;
}

// ---- queries -------------------------------------------------------------------------------------------

float TweenCore::FullDuration() const {
    if (loops < 0) return duration > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    return duration * static_cast<float>(loops);
}

float TweenCore::Elapsed(bool includeLoops) const {
    if (!includeLoops) return position;
    return position + duration * static_cast<float>(complete ? std::max(loops - 1, 0) : completedLoops);
}

bool TweenCore::Involves(const void* t) const {
    if (killed) return false;
    if (target == t) return true;
    for (const Child& c : children)
        if (c.node->Involves(t)) return true;
    return false;
}

bool TweenCore::LinkedTo(const SceneObject* object) const {
    if (killed) return false;
    if (link == object) return true;
    for (const Child& c : children)
        if (c.node->LinkedTo(object)) return true;
    return false;
}

int TweenCore::Components() const {
    switch (property) {
        case PropertyType::Float:
        case PropertyType::Int:
            return 1;
        case PropertyType::Vector2:
            return 2;
        case PropertyType::Vector3:
            return 3;
        case PropertyType::Quaternion:
        case PropertyType::Color:
            return 4;
    }
    return 1;
}

float TweenCore::Eased(float progress) const {
    if (customEase) {
        float p = std::clamp(progress, 0.0f, 1.0f);
        float v = customEase(p);
        return std::isfinite(v) ? v : p;
    }
    return EvaluateEase(ease, progress, overshoot, period);
}

// ---- callbacks -----------------------------------------------------------------------------------------

bool TweenCore::Fire(Callback& callback) {
    if (!callback) return !killed;
    // Run a moved-out copy: the callback may replace itself or kill this tween while it runs.
    Callback running = std::move(callback);
    try {
        running();
    } catch (const std::exception& e) {
        ReportCallbackException(e.what());
    } catch (...) {
        ReportCallbackException("unknown exception");
    }
    if (!callback) callback = std::move(running);
    return !killed;
}

// ---- start-up ------------------------------------------------------------------------------------------

void TweenCore::Startup() {
    started = true;
    if (duration <= 0 && loops < 0) {
        Log::Warning("A tween of no length cannot loop without end; it plays once");
        loops = 1;
    }
    if (kind == NodeKind::Sequence) {
        // Children play in the order of their places; equal places keep the order they were added in.
        for (size_t i = 1; i < children.size(); ++i) {
            Child c = children[i];
            size_t j = i;
            while (j > 0 && children[j - 1].at > c.at) {
                children[j] = children[j - 1];
                --j;
            }
            children[j] = c;
        }
        playhead = 0;
        return;
    }
    if (kind == NodeKind::Tweener) StartupValue();
}

void TweenCore::StartupValue() {
    float current[4] = {};
    if (getter) getter(current);
    const int n = Components();
    switch (motion) {
        case Motion::None:
            break;
        case Motion::Lerp:
            for (int i = 0; i < n; ++i) {
                start[i] = current[i];
                change[i] = (relative ? given[i] : given[i] - current[i]);
            }
            break;
        case Motion::AlphaOnly:
            start[0] = current[3];
            change[0] = relative ? given[0] : given[0] - current[3];
            break;
        case Motion::Slerp: {
            Quaternion from = LoadQuaternion(current).Normalized();
            Quaternion to;
            if (givenIsEuler) {
                Vector3 euler = LoadVector3(given);
                to = Quaternion::Euler(relative ? from.EulerAngles() + euler : euler);
            } else {
                Quaternion q = LoadQuaternion(given).Normalized();
                to = relative ? from * q : q;
            }
            StoreQuaternion(from, start);
            StoreQuaternion(to, endRotation);
            break;
        }
        case Motion::EulerLerp: {
            Vector3 from = LoadVector3(current);
            if (property == PropertyType::Quaternion) {
                Vector3 e = LoadQuaternion(current).EulerAngles();
                from = {NearZeroAngle(e.x), NearZeroAngle(e.y), NearZeroAngle(e.z)};
            }
            for (int i = 0; i < 3; ++i) {
                const float f = i == 0 ? from.x : i == 1 ? from.y : from.z;
                start[i] = f;
                change[i] = relative ? given[i] : given[i] - f;
            }
            break;
        }
        case Motion::WorldAxisAdd:
        case Motion::LocalAxisAdd:
            StoreQuaternion(LoadQuaternion(current).Normalized(), start);
            for (int i = 0; i < 3; ++i)
                change[i] = given[i];
            break;
        case Motion::Punch:
        case Motion::Shake: {
            if (property == PropertyType::Quaternion) {
                Vector3 e = LoadQuaternion(current).EulerAngles();
                start[0] = e.x, start[1] = e.y, start[2] = e.z;
            } else {
                for (int i = 0; i < n; ++i)
                    start[i] = current[i];
            }
            for (int i = 0; i < 3; ++i)
                change[i] = given[i];
            if (motion == Motion::Shake) BuildShake();
            break;
        }
        case Motion::Blend:
            for (int i = 0; i < n; ++i) {
                change[i] = given[i];
                lastOffset[i] = 0;
            }
            break;
    }
}

// Each push goes out by the strength (shrinking towards the end when fading out) in a direction in the
// x-y plane; z, when it has a strength, flips sides with every push.
void TweenCore::BuildShake() {
    const int swings = Swings(vibrato, duration, 2);
    waypoints.clear();
    waypoints.reserve(static_cast<size_t>(swings));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < swings - 1; ++i) {
        if (i > 0) {
            angle = shakeDirections == ShakeDirections::FullyRandom
                        ? Random::Range(0.0f, 360.0f)
                        : angle + 180.0f + Random::Range(-spread, spread);
        }
        float strength = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1) : 1.0f;
        float zSide = shakeDirections == ShakeDirections::FullyRandom ? Random::Range(-1.0f, 1.0f)
                                                                      : (i % 2 == 0 ? 1.0f : -1.0f);
        float rad = angle * kDeg2Rad;
        waypoints.push_back(Vector3{std::cos(rad) * change[0], std::sin(rad) * change[1], zSide * change[2]} *
                            strength);
    }
    waypoints.push_back(Vector3{});
}

// ---- values --------------------------------------------------------------------------------------------

Vector3 TweenCore::PunchOffset(float u) const {
    // A damped spring: `halfWaves` swings, the first reaching the full punch, the backward ones scaled by
    // the elasticity, the amplitude shrinking to nothing at the end.
    u = std::clamp(u, 0.0f, 1.0f);
    const int halfWaves = Swings(vibrato, duration, 1);
    const float firstPeak = 0.5f / static_cast<float>(halfWaves);
    float wave = std::sin(kPi * static_cast<float>(halfWaves) * u);
    if (wave < 0) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    const float envelope = u <= firstPeak ? 1.0f : (1.0f - u) / (1.0f - firstPeak);
    return LoadVector3(change) * (wave * envelope);
}

Vector3 TweenCore::ShakeOffset(float u) const {
    if (waypoints.empty()) return {};
    u = std::clamp(u, 0.0f, 1.0f);
    const int count = static_cast<int>(waypoints.size());
    const float scaled = u * static_cast<float>(count);
    const int segment = std::min(count - 1, static_cast<int>(scaled));
    const float f = scaled - static_cast<float>(segment);
    const Vector3 from = segment == 0 ? Vector3{} : waypoints[static_cast<size_t>(segment - 1)];
    return Vector3::Lerp(from, waypoints[static_cast<size_t>(segment)], f);
}

void TweenCore::ApplyValue(float e, int loopOffset) {
    if (!setter) return;
    const float k = static_cast<float>(loopOffset);
    const int n = Components();
    float out[4] = {};
    switch (motion) {
        case Motion::None:
            return;
        case Motion::Lerp:
            for (int i = 0; i < n; ++i)
                out[i] = start[i] + change[i] * (e + k);
            break;
        case Motion::AlphaOnly:
            if (getter) getter(out);
            out[3] = start[0] + change[0] * (e + k);
            break;
        case Motion::Slerp: {
            Quaternion from = LoadQuaternion(start);
            Quaternion to = LoadQuaternion(endRotation);
            Quaternion q = Quaternion::SlerpUnclamped(from, to, e);
            if (loopOffset != 0) q = Power(to * from.Inverse(), loopOffset) * q;
            StoreQuaternion(q.Normalized(), out);
            break;
        }
        case Motion::EulerLerp: {
            Vector3 v{start[0] + change[0] * (e + k), start[1] + change[1] * (e + k),
                      start[2] + change[2] * (e + k)};
            if (property == PropertyType::Quaternion) {
                StoreQuaternion(Quaternion::Euler(v), out);
            } else {
                out[0] = v.x, out[1] = v.y, out[2] = v.z;
            }
            break;
        }
        case Motion::WorldAxisAdd:
        case Motion::LocalAxisAdd: {
            Quaternion turn = Quaternion::Euler(LoadVector3(change) * (e + k));
            Quaternion from = LoadQuaternion(start);
            StoreQuaternion((motion == Motion::WorldAxisAdd ? turn * from : from * turn).Normalized(), out);
            break;
        }
        case Motion::Punch:
        case Motion::Shake: {
            Vector3 offset = motion == Motion::Punch ? PunchOffset(e) : ShakeOffset(e);
            Vector3 v = LoadVector3(start) + offset;
            if (property == PropertyType::Quaternion) {
                StoreQuaternion(Quaternion::Euler(v), out);
            } else {
                out[0] = v.x, out[1] = v.y, out[2] = v.z;
            }
            break;
        }
        case Motion::Blend:
            if (getter) getter(out);
            for (int i = 0; i < n; ++i) {
                const float offset = change[i] * (e + k);
                out[i] += offset - lastOffset[i];
                lastOffset[i] = offset;
            }
            break;
    }
    setter(out);
}

void TweenCore::ApplyAt(int loop, float p, bool fire) {
    const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float local = backwards ? duration - p : p;
    if (kind == NodeKind::Tweener) {
        const float e = duration > 0 ? Eased(local / duration) : 1.0f;
        ApplyValue(e, loopType == LoopType::Incremental ? loop : 0);
    } else if (kind == NodeKind::Sequence) {
        // The ends are exact whatever the curve, so steps placed at the very end always run.
        float to = 0;
        if (local >= duration) {
            to = duration;
        } else if (local > 0) {
            to = std::clamp(duration * Eased(local / duration), 0.0f, duration);
        }
        MoveChildren(playhead, to, fire);
        playhead = to;
    }
}

// ---- time ----------------------------------------------------------------------------------------------

void TweenCore::MoveTo(int toLoops, float toPosition, bool fire) {
    if (!started) {
        Startup();
        if (fire && !Fire(onStart)) return;
    }
    const bool wasComplete = complete;
    const bool finite = loops > 0;
    if (finite && toLoops >= loops) {
        toLoops = loops;
        toPosition = duration;
    }
    int from = completedLoops;
    if (toLoops > from) {
        from = std::max(from, toLoops - kMaxLoopCrossingsPerStep);
        for (int i = from; i < toLoops; ++i) {
            // Show the end of the loop being left before anything hears of it.
            completedLoops = i;
            ApplyAt(i, duration, fire);
            if (killed) return;
            completedLoops = i + 1;
            if (finite && i + 1 == loops) break;  // the last loop: its step is reported with the completion
            if (fire && !Fire(onStepComplete)) return;
            if (kind == NodeKind::Sequence && loopType != LoopType::Yoyo) {
                MoveChildren(playhead, -1, false);
                playhead = 0;
            }
        }
    }
    completedLoops = toLoops;
    position = toPosition;
    complete = finite && completedLoops >= loops;
    if (!complete) {
        ApplyAt(completedLoops, position, fire);
        if (killed) return;
    } else if (wasComplete) {
        return;
    }
    if (fire && !Fire(onUpdate)) return;
    if (complete && !wasComplete) {
        if (fire && !Fire(onStepComplete)) return;
        Fire(onComplete);
    }
}

void TweenCore::Advance(float dt) {
    if (killed || !playing || complete) return;
    if (!delayDone) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        dt = delayElapsed - delay;
        delayElapsed = delay;
        delayDone = true;
    }
    if (duration <= 0) {
        MoveTo(std::max(loops, 1), 0, true);
        return;
    }
    float p = position + dt;
    int loop = completedLoops;
    if (p >= duration) {
        const float whole = std::floor(p / duration);
        const int crossed = whole > 1e6f ? 1000000 : static_cast<int>(whole);
        p -= static_cast<float>(crossed) * duration;
        if (p < 0) p = 0;
        // Endless loops only need the count's parity (yoyo) or, when incremental, a count that cannot
        // overflow.
        constexpr int kWrap = 1 << 30;
        if (loops < 0 && loop > kWrap - crossed)
            loop = loopType == LoopType::Incremental ? kWrap - crossed : loop % 2;
        loop += crossed;
    }
    MoveTo(loop, p, true);
}

void TweenCore::GotoLocal(float t, bool fire) {
    if (duration <= 0) {
        if (t >= 0) {
            if (!complete) MoveTo(std::max(loops, 1), 0, fire);
        } else {
            RewindToStart();
        }
        return;
    }
    const float length = FullDuration();
    if (t >= length) {
        MoveTo(loops, duration, fire);
        return;
    }
    if (t <= 0) {
        if (!started) {
            MoveTo(0, 0, fire);
        } else if (completedLoops != 0 || position != 0 || complete) {
            RewindToStart();
        }
        return;
    }
    const int loop = static_cast<int>(t / duration);
    MoveTo(loop, t - static_cast<float>(loop) * duration, fire);
}

void TweenCore::MoveChildren(float from, float to, bool fire) {
    if (to >= from) {
        for (size_t i = 0; i < children.size(); ++i) {
            const Child c = children[i];
            if (c.at > to) break;
            if (c.node->killed || c.node->complete) continue;
            c.node->GotoLocal(to - c.at, fire);
            if (killed) return;
        }
        return;
    }
    for (size_t i = children.size(); i-- > 0;) {
        const Child c = children[i];
        TweenCore* n = c.node;
        if (n->killed || !n->started) continue;
        const float local = to - c.at;
        if (local >= c.length && (c.length > 0 || local >= 0) && n->complete) continue;
        n->GotoLocal(local, fire);
        if (killed) return;
    }
}

void TweenCore::RewindToStart() {
    if (started) {
        if (kind == NodeKind::Sequence) {
            MoveChildren(playhead, -1, false);
            playhead = 0;
        } else if (kind == NodeKind::Tweener) {
            completedLoops = 0;
            ApplyAt(0, 0, false);
        }
    }
    completedLoops = 0;
    position = 0;
    complete = false;
}

// ---- control -------------------------------------------------------------------------------------------

void TweenCore::Complete() {
    if (killed || complete || loops < 0) return;
    delayDone = true;
    delayElapsed = delay;
    MoveTo(loops, duration, true);
    if (!killed && isRoot() && autoKill) Kill(false);
}

void TweenCore::Kill(bool withComplete) {
    if (killed) return;
    if (withComplete && isRoot()) {
        Complete();
        if (killed) return;
    }
    MarkKilled();
}

void TweenCore::MarkKilled() {
    killed = true;
    playing = false;
    ++generation;
    if (manager) manager->NoteKilled(this);
    Fire(onKill);
    for (size_t i = 0; i < children.size(); ++i)
        if (!children[i].node->killed) children[i].node->MarkKilled();
}

void TweenCore::Restart(bool includeDelay) {
    if (killed || !isRoot()) return;
    RewindToStart();
    if (includeDelay && delay > 0) {
        delayDone = false;
        delayElapsed = 0;
    }
    playing = true;
}

}  // namespace engine::detail
