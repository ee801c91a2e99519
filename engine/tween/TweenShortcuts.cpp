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

Tween DOLocalMove(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return Bind(Tweens::To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, to,
                           duration),
                t);
}

Tween DOLocalMoveX(Transform& t, float to, float duration) {
    Transform* p = &t;
    auto get = [p] { return p->localPosition().x; };
    auto set = [p](float x) {
        Vector3 v = p->localPosition();
        v.x = x;
        p->SetLocalPosition(v);
    };
    return Bind(Tweens::To(get, set, to, duration), t);
}

Tween DOLocalMoveY(Transform& t, float to, float duration) {
    Transform* p = &t;
    auto get = [p] { return p->localPosition().y; };
    auto set = [p](float y) {
        Vector3 v = p->localPosition();
        v.y = y;
        p->SetLocalPosition(v);
    };
    return Bind(Tweens::To(get, set, to, duration), t);
}

Tween DOBlendableMoveBy(Transform& t, Vector3 by, float duration) {
    Transform* p = &t;
    return Bind(
        Tweens::BlendBy([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, by, duration),
        t);
}

Tween DOBlendableLocalMoveBy(Transform& t, Vector3 by, float duration) {
    Transform* p = &t;
    return Bind(Tweens::BlendBy([p] { return p->localPosition(); },
                                [p](Vector3 v) { p->SetLocalPosition(v); }, by, duration),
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

Tween DOScaleX(Transform& t, float to, float duration) {
    Transform* p = &t;
    auto get = [p] { return p->localScale().x; };
    auto set = [p](float x) {
        Vector3 v = p->localScale();
        v.x = x;
        p->SetLocalScale(v);
    };
    return Bind(Tweens::To(get, set, to, duration), t);
}

Tween DOScaleY(Transform& t, float to, float duration) {
    Transform* p = &t;
    auto get = [p] { return p->localScale().y; };
    auto set = [p](float y) {
        Vector3 v = p->localScale();
        v.y = y;
        p->SetLocalScale(v);
    };
    return Bind(Tweens::To(get, set, to, duration), t);
}

// ---- rotation

Tween DORotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
    Transform* p = &t;
    return Bind(Tweens::Rotate([p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, euler,
                               duration, mode),
                t);
}

Tween DOLocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
    Transform* p = &t;
    return Bind(Tweens::Rotate([p] { return p->localRotation(); },
                               [p](Quaternion q) { p->SetLocalRotation(q); }, euler, duration, mode),
                t);
}

Tween DORotateQuaternion(Transform& t, Quaternion to, float duration) {
    Transform* p = &t;
    return Bind(
        Tweens::To([p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, to, duration), t);
}

// ---- punch and shake

Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Bind(Tweens::Punch([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); },
                              punch, duration, vibrato, elasticity),
                t);
}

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

Tween DOAnchorPosX(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    auto get = [p] { return p->anchoredPosition().x; };
    auto set = [p](float x) { p->SetAnchoredPosition({x, p->anchoredPosition().y}); };
    return Bind(Tweens::To(get, set, to, duration), r);
}

Tween DOAnchorPosY(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    auto get = [p] { return p->anchoredPosition().y; };
    auto set = [p](float y) { p->SetAnchoredPosition({p->anchoredPosition().x, y}); };
    return Bind(Tweens::To(get, set, to, duration), r);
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

Tween DOPunchAnchorPos(RectTransform& r, Vector2 punch, float duration, int vibrato, float elasticity) {
    RectTransform* p = &r;
    return Bind(
        Tweens::Punch([p] { return p->anchoredPosition(); }, [p](Vector2 v) { p->SetAnchoredPosition(v); },
                      Vector3{punch.x, punch.y, 0}, duration, vibrato, elasticity),
        r);
}

Tween DOShakeAnchorPos(RectTransform& r, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut, ShakeDirections directions) {
    RectTransform* p = &r;
    return Bind(
        Tweens::Shake([p] { return p->anchoredPosition(); }, [p](Vector2 v) { p->SetAnchoredPosition(v); },
                      duration, Planar(strength), vibrato, randomness, fadeOut, directions),
        r);
}

// ---- ending

int DOKill(Transform& t, bool complete) {
    return Tweens::Kill(TargetOf(t), complete);
}

int DOComplete(Transform& t) {
    return Tweens::Complete(TargetOf(t));
}

}  // namespace engine
