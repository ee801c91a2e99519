#include "engine/tween/TweenShortcuts.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

// Shortcuts target the Transform base, whatever the caller's static type, so DOKill finds them all.
const void* TargetOf(Transform& t) {
    return static_cast<const Transform*>(&t);
}

Tween Bind(Tween tween, Transform& t) {
    return tween.SetTarget(TargetOf(t)).SetLink(t.sceneObject());
}

Vector3 Planar(float strength) {
    return {strength, strength, 0};
}

}  // namespace

// ---- position

Tween DOMove(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return Bind(
        Tweens::To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration), t);
}

Tween DOMoveX(Transform& t, float to, float duration) {
    Transform* p = &t;
    auto get = [p] { return p->position().x; };
    auto set = [p](float x) {
        Vector3 v = p->position();
        v.x = x;
        p->SetPosition(v);
    };
    return Bind(Tweens::To(get, set, to, duration), t);
}

Tween DOMoveY(Transform& t, float to, float duration) {
    Transform* p = &t;
    auto get = [p] { return p->position().y; };
    auto set = [p](float y) {
        Vector3 v = p->position();
        v.y = y;
        p->SetPosition(v);
    };
    return Bind(Tweens::To(get, set, to, duration), t);
}

Tween DOBlendableMoveBy(Transform& t, Vector3 by, float duration) {
    Transform* p = &t;
    return Bind(
        Tweens::BlendBy([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, by, duration),
        t);
}

// ---- scale

Tween DOScale(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return Bind(
        Tweens::To([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, to, duration),
        t);
}

Tween DOScale(Transform& t, float uniform, float duration) {
    return DOScale(t, {uniform, uniform, uniform}, duration);
}

// ---- rotation

Tween DORotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
    Transform* p = &t;
    return Bind(Tweens::Rotate([p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, euler,
                               duration, mode),
                t);
}

// ---- punch and shake

Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Bind(Tweens::Punch([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, punch,
                              duration, vibrato, elasticity),
                t);
}

Tween DOPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Bind(
        Tweens::Punch([p] { return p->localRotation(); }, [p](Quaternion q) { p->SetLocalRotation(q); },
                      punch, duration, vibrato, elasticity),
        t);
}

Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut, ShakeDirections directions) {
    return DOShakePosition(t, duration, Planar(strength), vibrato, randomness, fadeOut, directions);
}

Tween DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut, ShakeDirections directions) {
    Transform* p = &t;
    return Bind(Tweens::Shake([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); },
                              duration, strength, vibrato, randomness, fadeOut, directions),
                t);
}

Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                   ShakeDirections directions) {
    return DOShakeScale(t, duration, Planar(strength), vibrato, randomness, fadeOut, directions);
}

Tween DOShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                   bool fadeOut, ShakeDirections directions) {
    Transform* p = &t;
    return Bind(Tweens::Shake([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); },
                              duration, strength, vibrato, randomness, fadeOut, directions),
                t);
}

// ---- UI rectangles

Tween DOAnchorPos(RectTransform& r, Vector2 to, float duration) {
    RectTransform* p = &r;
    return Bind(Tweens::To([p] { return p->anchoredPosition(); },
                           [p](Vector2 v) { p->SetAnchoredPosition(v); }, to, duration),
                r);
}

Tween DOAnchorPos3D(RectTransform& r, Vector3 to, float duration) {
    RectTransform* p = &r;
    return Bind(Tweens::To([p] { return p->anchoredPosition3D(); },
                           [p](Vector3 v) { p->SetAnchoredPosition3D(v); }, to, duration),
                r);
}

Tween DOSizeDelta(RectTransform& r, Vector2 to, float duration) {
    RectTransform* p = &r;
    return Bind(
        Tweens::To([p] { return p->sizeDelta(); }, [p](Vector2 v) { p->SetSizeDelta(v); }, to, duration), r);
}

// ---- ending

int DOKill(Transform& t, bool complete) {
    return Tweens::Kill(TargetOf(t), complete);
}

}  // namespace engine
