#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

TweenManager* Manager() {
    TweenManager* m = TweenManager::Current();
    if (!m) Log::Error("A tween was asked for while no engine is running; nothing will move");
    return m;
}

}  // namespace

Tween Tweens::Create(detail::PropertyType type, detail::Motion motion, detail::RawGetter getter,
                     detail::RawSetter setter, const float* given, float duration) {
    TweenManager* m = Manager();
    if (!m) return {};
    detail::TweenCore* c = m->Create(detail::NodeKind::Tweener);
    c->property = type;
    c->motion = motion;
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    std::copy(given, given + 4, c->given);
    c->duration = detail::ValidSeconds(duration, "duration");
    return Tween(c);
}

Tween Tweens::CreateRotation(detail::RawGetter getter, detail::RawSetter setter, Vector3 endEuler,
                             float duration, RotateMode mode) {
    const float euler[4] = {endEuler.x, endEuler.y, endEuler.z, 0};
    detail::Motion motion = detail::Motion::Slerp;
    switch (mode) {
        case RotateMode::Fast:
            motion = detail::Motion::Slerp;
            break;
        case RotateMode::FastBeyond360:
            motion = detail::Motion::EulerLerp;
            break;
        case RotateMode::WorldAxisAdd:
            motion = detail::Motion::WorldAxisAdd;
            break;
        case RotateMode::LocalAxisAdd:
            motion = detail::Motion::LocalAxisAdd;
            break;
    }
    Tween t = Create(detail::PropertyType::Quaternion, motion, std::move(getter), std::move(setter), euler,
                     duration);
    if (detail::TweenCore* c = t.Resolve()) c->givenIsEuler = true;
    return t;
}

Tween Tweens::CreatePunch(detail::PropertyType type, detail::RawGetter getter, detail::RawSetter setter,
                          Vector3 punch, float duration, int vibrato, float elasticity) {
    const float given[4] = {punch.x, punch.y, punch.z, 0};
    Tween t = Create(type, detail::Motion::Punch, std::move(getter), std::move(setter), given, duration);
    if (detail::TweenCore* c = t.Resolve()) {
        c->vibrato = vibrato;
        c->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
        c->ease = Ease::Linear;
    }
    return t;
}

Tween Tweens::CreateShake(detail::PropertyType type, detail::RawGetter getter, detail::RawSetter setter,
                          float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                          ShakeDirections directions) {
    const float given[4] = {strength.x, strength.y, strength.z, 0};
    Tween t = Create(type, detail::Motion::Shake, std::move(getter), std::move(setter), given, duration);
    if (detail::TweenCore* c = t.Resolve()) {
        c->vibrato = vibrato;
        c->randomness = randomness;
        c->fadeOut = fadeOut;
        c->shakeDirections = directions;
        c->ease = Ease::Linear;
    }
    return t;
}

engine::Sequence Tweens::Sequence() {
    TweenManager* m = Manager();
    if (!m) return {};
    detail::TweenCore* c = m->Create(detail::NodeKind::Sequence);
    c->ease = Ease::Linear;
    return engine::Sequence(c);
}

int Tweens::Kill(const void* target, bool complete) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Kill(target, complete) : 0;
}

int Tweens::Complete(const void* target) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Complete(target) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const void* target) {
    TweenManager* m = TweenManager::Existing();
    return m && m->IsTweening(target);
}

}  // namespace engine
