#pragma once
// Making tweens of any property, and ending tweens by what they animate. Include this one header to use
// the facility.
//
//   float* fill = &_fill;
//   Tweens::To([fill] { return *fill; }, [fill](float v) { *fill = v; }, 1.0f, 0.15f).SetEase(Ease::Linear);
//   Tweens::To(*r, [r] { return r->color(); }, [r](Color c) { r->SetColor(c); }, Color::Red(), 0.5f);
//   Tweens::Kill(r);  // stop every tween of that renderer (and every sequence holding one)
//
// A getter returns the property's value (float, int, Vector2, Vector3, Quaternion or Color) and a setter
// takes it; lambdas capturing a few pointers are stored without a heap allocation. A tween reads its start
// value from the getter when it first plays. Modules that add shortcuts for their own components (colours
// of sprites, images, texts; fills) build them on these functions and set the component as the target and
// its object as the link, as TweenShortcuts.h does for transforms.
// Durations and delays that are negative or not a number count as 0, with a warning.

#include <type_traits>
#include <utility>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenShortcuts.h"

namespace engine {

class Tweens {
  public:
    // A tween of the property to `endValue` over `duration` seconds (rotations: the shortest way).
    template <class Getter, class Setter>
    requires detail::TweenableValue<detail::PropertyOf<Getter>>
    static Tween To(Getter getter, Setter setter, std::type_identity_t<detail::PropertyOf<Getter>> endValue,
                    float duration) {
        using T = detail::PropertyOf<Getter>;
        float end[4] = {};
        detail::PropertyTraits<T>::Pack(endValue, end);
        const detail::Motion motion = detail::PropertyTraits<T>::kType == detail::PropertyType::Quaternion
                                          ? detail::Motion::Slerp
                                          : detail::Motion::Lerp;
        return Create(detail::PropertyTraits<T>::kType, motion, detail::WrapGetter<T>(std::move(getter)),
                      detail::WrapSetter<T>(std::move(setter)), end, duration);
    }

    // The alpha of a colour property; the other channels keep whatever they are at each step, so a fade
    // and a colour tween can share one colour.
    template <class Getter, class Setter>
    requires std::is_same_v<detail::PropertyOf<Getter>, Color>
    static Tween ToAlpha(Getter getter, Setter setter, float endAlpha, float duration) {
        float end[4] = {endAlpha, 0, 0, 0};
        return Create(detail::PropertyType::Color, detail::Motion::AlphaOnly,
                      detail::WrapGetter<Color>(std::move(getter)),
                      detail::WrapSetter<Color>(std::move(setter)), end, duration);
    }

    // The same on a property of a component (or anything with a sceneObject()): targets the component, so
    // Tweens::Kill(&component) ends it, and links its object, so destroying the object ends it. This is
    // the one-liner behind a module's own shortcuts:
    //   Tween DOColor(SpriteRenderer& r, Color to, float duration) {
    //       return Tweens::To(r, [&r] { return r.color(); }, [&r](Color c) { r.SetColor(c); }, to, duration);
    //   }
    template <class Owner, class Getter, class Setter>
    requires detail::TweenableValue<detail::PropertyOf<Getter>> && requires(Owner& o) { o.sceneObject(); }
    static Tween To(Owner& owner, Getter getter, Setter setter,
                    std::type_identity_t<detail::PropertyOf<Getter>> endValue, float duration) {
        return To(std::move(getter), std::move(setter), endValue, duration)
            .SetTarget(static_cast<const void*>(&owner))
            .SetLink(owner.sceneObject());
    }
    template <class Owner, class Getter, class Setter>
    requires std::is_same_v<detail::PropertyOf<Getter>, Color> && requires(Owner& o) { o.sceneObject(); }
    static Tween ToAlpha(Owner& owner, Getter getter, Setter setter, float endAlpha, float duration) {
        return ToAlpha(std::move(getter), std::move(setter), endAlpha, duration)
            .SetTarget(static_cast<const void*>(&owner))
            .SetLink(owner.sceneObject());
    }

    // A rotation property to the Euler angles `endEuler` (degrees), the way `mode` says.
    template <class Getter, class Setter>
    requires std::is_same_v<detail::PropertyOf<Getter>, Quaternion>
    static Tween Rotate(Getter getter, Setter setter, Vector3 endEuler, float duration,
                        RotateMode mode = RotateMode::Fast) {
        return CreateRotation(detail::WrapGetter<Quaternion>(std::move(getter)),
                              detail::WrapSetter<Quaternion>(std::move(setter)), endEuler, duration, mode);
    }

    // Pushes the property by `punch` and lets it spring back to where it started within `duration`:
    // `vibrato` swings per second, `elasticity` (0 to 1) how far it swings past the start on the way back.
    // Works on Vector2, Vector3 and rotations (the punch is then in Euler degrees). Linear unless eased.
    template <class Getter, class Setter>
    requires detail::TweenableValue<detail::PropertyOf<Getter>>
    static Tween Punch(Getter getter, Setter setter, Vector3 punch, float duration, int vibrato = 10,
                       float elasticity = 1) {
        using T = detail::PropertyOf<Getter>;
        return CreatePunch(detail::PropertyTraits<T>::kType, detail::WrapGetter<T>(std::move(getter)),
                           detail::WrapSetter<T>(std::move(setter)), punch, duration, vibrato, elasticity);
    }

    // Random pushes around the start value, up to `strength` on each axis, `vibrato` pushes per second,
    // each turned by up to `randomness` degrees from straight back (or fully random); shrinking to nothing
    // when `fadeOut`. Always ends at the start value. Works on Vector2 and Vector3. Linear unless eased.
    template <class Getter, class Setter>
    requires detail::TweenableValue<detail::PropertyOf<Getter>>
    static Tween Shake(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true,
                       ShakeDirections directions = ShakeDirections::Alternating) {
        using T = detail::PropertyOf<Getter>;
        return CreateShake(detail::PropertyTraits<T>::kType, detail::WrapGetter<T>(std::move(getter)),
                           detail::WrapSetter<T>(std::move(setter)), duration, strength, vibrato, randomness,
                           fadeOut, directions);
    }

    // Moves the property by `by` in a way that adds up with other blendable tweens running on it at the
    // same time (each one adds its own step to whatever the property is). Float, Vector2, Vector3, Color.
    template <class Getter, class Setter>
    requires detail::TweenableValue<detail::PropertyOf<Getter>>
    static Tween BlendBy(Getter getter, Setter setter, std::type_identity_t<detail::PropertyOf<Getter>> by,
                         float duration) {
        using T = detail::PropertyOf<Getter>;
        float offset[4] = {};
        detail::PropertyTraits<T>::Pack(by, offset);
        return Create(detail::PropertyTraits<T>::kType, detail::Motion::Blend,
                      detail::WrapGetter<T>(std::move(getter)), detail::WrapSetter<T>(std::move(setter)),
                      offset, duration);
    }

    // An empty sequence to fill with Append, Join, Insert and the others.
    static engine::Sequence Sequence();

    // Kills every tween with this target, and every sequence holding one; returns how many.
    static int Kill(const void* target, bool complete = false);
    // Completes the tweens of this target (see TweenRef::Complete); returns how many.
    static int Complete(const void* target);
    static int KillAll(bool complete = false);
    // Whether a playing tween (or sequence) animates this target.
    static bool IsTweening(const void* target);

  private:
    static Tween Create(detail::PropertyType type, detail::Motion motion, detail::RawGetter getter,
                        detail::RawSetter setter, const float* given, float duration);
    static Tween CreateRotation(detail::RawGetter getter, detail::RawSetter setter, Vector3 endEuler,
                                float duration, RotateMode mode);
    static Tween CreatePunch(detail::PropertyType type, detail::RawGetter getter, detail::RawSetter setter,
                             Vector3 punch, float duration, int vibrato, float elasticity);
    static Tween CreateShake(detail::PropertyType type, detail::RawGetter getter, detail::RawSetter setter,
                             float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                             ShakeDirections directions);
};

}  // namespace engine
