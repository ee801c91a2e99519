#pragma once
// Easing curves: how a tween's progress (0 at the start, 1 at the end) is bent over its duration.
// The standard set of Robert Penner's equations, plus custom curves for anything else.

#include "engine/tween/InlineFunction.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Tweens ease out quadratically unless told otherwise, so plain moves start brisk and settle softly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far Back curves swing past the end (10 % with the classic value).
inline constexpr float kDefaultOvershoot = 1.70158f;

// A custom curve: takes progress in [0, 1] and returns the eased progress (0 at 0 and 1 at 1 for a curve
// that starts and ends where the tween does; values outside [0, 1] overshoot).
using EaseCurve = InlineFunction<float(float), 32>;

// The eased progress for `t` in [0, 1] (t is clamped). `overshoot` is the Back overshoot or the Elastic
// amplitude (values below 1, and the Back default, count as the classic 1 for Elastic); `period` is the
// Elastic period in units of the duration (0 picks the classic 0.3, or 0.45 for InOutElastic).
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

}  // namespace engine
