/*
 * Pins down how a curve is read and how its keys are edited. One test reads a table of curves,
 * each at a single time: between keys, outside them, and for odd input such as NaN or no keys. The
 * other takes one curve through adds, moves and removals, where each expectation depends on the
 * steps before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/AnimationCurve.h"

namespace floe::test {
namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        // Keys are written as time, value, incoming tangent, outgoing tangent. A segment uses the
        // left key's outgoing slope and the right key's incoming one. Over the segment from 0 to 4
        // a slope of 0.5 counts as 0.5 * 4 = 2, so time 2, halfway, gives 0.5 squared: 0.25.
        AnimationCurve curve;
        float time, value;
    };
    const Row rows[] = {
        {"the default response: a straight line", AnimationCurve::Linear(0, 0, 1, 1), 0.37f, 0.37f},
        {"a line ends at its last key", AnimationCurve::Linear(0, 0, 1, 1), 1, 1},
        {"held before the first key", AnimationCurve::Linear(0, 0.2f, 1, 1), -3, 0.2f},
        {"held after the last key", AnimationCurve::Linear(0, 0, 1, 0.8f), 5, 0.8f},
        {"NaN reads the first value", AnimationCurve::Linear(0, 0.1f, 1, 1), std::nanf(""), 0.1f},
        {"tangents 0 and 2 make v squared", AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}}), 0.5f, 0.25f},
        {"flat tangents make a smoothstep", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"tangents are per unit of time on a longer segment", AnimationCurve({{0, 0, 0, 0}, {4, 1, 0.5f, 0}}),
         2, 0.25f},
        {"three keys: the second segment", AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 0, 0, 0}}), 1.5f,
         0.5f},
        {"an infinite tangent makes a step", AnimationCurve({{0, 0.3f, 0, inf}, {1, 1, 0, 0}}), 0.99f, 0.3f},
        {"a single key everywhere", AnimationCurve({{0.5f, 0.7f, 0, 0}}), 0.1f, 0.7f},
        {"no keys read 0", AnimationCurve(), 0.5f, 0},
        {"keys given out of order are sorted", AnimationCurve({{1, 1, 1, 1}, {0, 0, 1, 1}}), 0.25f, 0.25f},
        {"a constant", AnimationCurve::Constant(0, 1, 0.4f), 0.6f, 0.4f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(r.curve.Evaluate(r.time), r.value, 1e-5f) << r.name;
}

TEST(AnimationCurve, KeysStayInTimeOrderAndTimesStayUnique) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(curve.AddKey(0.5f, 2), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 3), -1) << "a second key at the same time";
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2);
    // The key at 0.5 goes to time 2, which sorts it behind the key at 1; the returned index is its
    // new place.
    EXPECT_EQ(curve.MoveKey(1, Keyframe{2, 5, 0, 0}), 2) << "moved past the last key";
    EXPECT_FLOAT_EQ(curve.keys().back().value, 5);
    EXPECT_EQ(curve.MoveKey(0, Keyframe{1, 0, 0, 0}), -1) << "onto another key's time";
    EXPECT_EQ(curve.MoveKey(9, Keyframe{}), -1);
    curve.RemoveKey(9);
    curve.RemoveKey(2);
    // Refused calls and indices out of range leave the keys alone, so only the original line is
    // left.
    EXPECT_EQ(curve, AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(AnimationCurve({{0, 1, 0, 0}, {0, 2, 0, 0}}).length(), 1)
        << "of keys sharing a time, the first";
}

}  // namespace
}  // namespace floe::test
