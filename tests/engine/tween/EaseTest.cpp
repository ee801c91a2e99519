/*
 * Checks EvaluateEase first at single points, one generated test per table row, then by rules that
 * groups of curves share: where they start and end, how input outside the range is treated, and
 * where the in-out curves cross the middle. Back's overshoot argument is tested apart. The tests
 * keep no state between them, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EvaluateEase;

struct EasePoint {
    const char* name;
    Ease ease;
    float t;
    // Not confined to 0..1: InBack at half time is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975,
    // and OutBack mirrors it above 1.
    float expected;
};

class EaseShape : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseShape, MatchesTheStandardCurve) {
    const EasePoint p = GetParam();
    EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 1e-4f)
        << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

// Values worked out by hand from the standard equations.
INSTANTIATE_TEST_SUITE_P(KnownValues, EaseShape,
                         ::testing::Values(EasePoint{"Linear", Ease::Linear, 0.3f, 0.3f},
                                           EasePoint{"InSine", Ease::InSine, 0.5f, 0.2928932f},
                                           EasePoint{"OutSine", Ease::OutSine, 0.5f, 0.7071068f},
                                           EasePoint{"InOutSine", Ease::InOutSine, 0.25f, 0.1464466f},
                                           EasePoint{"InQuad", Ease::InQuad, 0.5f, 0.25f},
                                           EasePoint{"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
                                           EasePoint{"InOutQuad", Ease::InOutQuad, 0.25f, 0.125f},
                                           EasePoint{"InCubic", Ease::InCubic, 0.5f, 0.125f},
                                           EasePoint{"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
                                           EasePoint{"InOutCubic", Ease::InOutCubic, 0.75f, 0.9375f},
                                           EasePoint{"InQuart", Ease::InQuart, 0.5f, 0.0625f},
                                           EasePoint{"OutQuint", Ease::OutQuint, 0.5f, 0.96875f},
                                           EasePoint{"InExpo", Ease::InExpo, 0.5f, 0.03125f},
                                           EasePoint{"OutExpo", Ease::OutExpo, 0.5f, 0.96875f},
                                           EasePoint{"InCirc", Ease::InCirc, 0.5f, 0.1339746f},
                                           EasePoint{"OutCirc", Ease::OutCirc, 0.5f, 0.8660254f},
                                           EasePoint{"InBack", Ease::InBack, 0.5f, -0.0876975f},
                                           EasePoint{"OutBack", Ease::OutBack, 0.5f, 1.0876975f},
                                           EasePoint{"OutElastic", Ease::OutElastic, 0.5f, 1.015625f},
                                           EasePoint{"InElastic", Ease::InElastic, 0.5f, -0.015625f},
                                           EasePoint{"OutBounce", Ease::OutBounce, 0.5f, 0.765625f},
                                           EasePoint{"InBounce", Ease::InBounce, 0.5f, 0.234375f}),
                         [](const ::testing::TestParamInfo<EasePoint>& info) {
                             // GoogleTest puts this into the test's name, so each row's name must
                             // be unique and hold just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Written out by hand because C++ cannot loop over an enum's names; a curve added to Ease gets the
// end and clamp checks below once it is listed here.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // The bare formula does not give this for every curve: InExpo's 2^(10t - 10) is about
        // 0.00098 at 0, far outside the tolerance, so the end has to be exact by other means.
        EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-5f);
        EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-5f);
        // Unclamped, InQuad would give 4 here and 9 for the input of 3 below.
        EXPECT_NEAR(EvaluateEase(e, -2), 0, 1e-5f);
        EXPECT_NEAR(EvaluateEase(e, 3), 1, 1e-5f);
        // NaN compares false with everything, so a clamp made of plain less-than and greater-than
        // tests would let it through; it has to count as the start.
        EXPECT_NEAR(EvaluateEase(e, std::nanf("")), 0, 1e-5f);
    }
}

TEST(Ease, InOutCurvesPassTheMiddleAtHalfTime) {
    for (Ease e :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce}) {
        // Holds for Back and Elastic too, since their swings below 0 and above 1 mirror each other
        // about this point.
        EXPECT_NEAR(EvaluateEase(e, 0.5f), 0.5f, 1e-4f) << static_cast<int>(e);
    }
}

TEST(Ease, BackOvershootIsAdjustable) {
    // With no overshoot, Back is a plain cubic and never leaves [0, 1].
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0), 0.875f, 1e-5f);
    // By the Back formula, 0.7 gives about 1.162 with an overshoot of 3 and about 1.080 with the
    // usual 1.70158.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f, 3.0f), EvaluateEase(Ease::OutBack, 0.7f));
}

}  // namespace
