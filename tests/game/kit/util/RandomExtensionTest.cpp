/*
 * Pins the weighted pickers of RandomExtension to exact outcomes by feeding them scripted rolls
 * instead of sampling. The tables load a row's rolls into a ScopedScriptedRandom, run the picker
 * once, then compare the result and the number of draws. The draws count because a picker with the
 * right answer but an extra roll would shift later random results. The scripted source lives for
 * one pass of the loop, so rows cannot use up each other's rolls.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "game/kit/util/RandomExtension.h"
#include "tests/support/TestSupport.h"

namespace floe {
namespace {

using test::ScopedScriptedRandom;

struct BoolCase {
    float truePercentage;
    std::deque<float> rolls;
    bool expected;
    int draws;
};

// A roll of 0.3 passes at 0.3 and 0.31 does not, so the comparison is roll <= percentage. By that
// rule alone a roll of 0 would pass at 0, which is why zero and below must return false before
// drawing.
TEST(RandomExtensionTest, WeightedBoolComparesOneRollAndSkipsTheRollAtOrBelowZero) {
    const BoolCase cases[] = {
        {0.0f, {0.0f}, false, 0}, {-0.5f, {0.0f}, false, 0}, {1.0f, {1.0f}, true, 1},
        {2.0f, {1.0f}, true, 1},  {0.3f, {0.3f}, true, 1},   {0.3f, {0.31f}, false, 1},
    };
    for (const auto& c : cases) {
        ScopedScriptedRandom random(c.rolls);
        EXPECT_EQ(RandomExtension::WeightedBool(c.truePercentage), c.expected) << c.truePercentage;
        EXPECT_EQ(random->floatDraws(), c.draws) << c.truePercentage;
    }
}

struct PickCase {
    std::vector<float> weights;
    std::deque<float> rolls;
    int expected;
    int draws;
};

// The roll is held against running sums that are not scaled by the total. For 0.2, 0.3, 0.5 the
// sums are 0.2, 0.5, 1.0, so 0.45 passes the first and stops at index 1. An empty list still costs
// one draw.
TEST(RandomExtensionTest, SingleRollWalksTheWeightsWithEqualitySelecting) {
    const PickCase cases[] = {
        {{0.2f, 0.3f, 0.5f}, {0.2f}, 0, 1},
        {{0.2f, 0.3f, 0.5f}, {0.45f}, 1, 1},
        {{0.2f, 0.3f, 0.5f}, {0.9f}, 2, 1},
        {{0.1f, 0.1f}, {0.9f}, 0, 1},  // past every weight: the fallback
        {{}, {0.5f}, 0, 1},
    };
    for (const auto& c : cases) {
        ScopedScriptedRandom random(c.rolls);
        EXPECT_EQ(RandomExtension::WeightedFloatsSingleRoll(c.weights), c.expected) << c.rolls.front();
        EXPECT_EQ(random->floatDraws(), c.draws);
    }
}

TEST(RandomExtensionTest, MultipleRollsDrawOncePerPositiveWeightFromTheBack) {
    // NaN compares false with everything, so a skip written as weight <= 0 would let it through
    // and cost an extra draw.
    const float nan = std::nanf("");
    const PickCase cases[] = {
        {{0.5f, 0.0f, 1.0f}, {1.0f}, 2, 1},
        {{0.5f, 0.0f}, {0.4f}, 0, 1},
        {{0.5f, 0.0f}, {0.9f}, 0, 1},        // failed roll falls back to 0 all the same
        {{0.3f, 0.6f}, {0.7f, 0.2f}, 0, 2},  // index 1 fails, index 0 succeeds
        {{0.3f, 0.6f}, {0.6f}, 1, 1},
        {{0.3f, -1.0f, nan}, {0.9f}, 0, 1},  // negative and NaN weights are skipped without a draw
        {{}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        ScopedScriptedRandom random(c.rolls);
        EXPECT_EQ(RandomExtension::WeightedFloatsMultipleRolls(c.weights), c.expected);
        EXPECT_EQ(random->floatDraws(), c.draws);
    }
}

TEST(RandomExtensionTest, FitnessProportionateSelectionSpinsTheWheelOverTheTotal) {
    const PickCase cases[] = {
        {{0, 0, 5}, {0.5f}, 2, 1}, {{0, 0, 5}, {1.0f}, 2, 1}, {{0, 0, 5}, {0.0f}, 0, 1},
        {{0, 0}, {0.7f}, 0, 1},    {{1, 1, 2}, {0.5f}, 1, 1}, {{1, 1, 2}, {0.51f}, 2, 1},
        {{}, {0.3f}, 0, 1},
    };
    for (const auto& c : cases) {
        ScopedScriptedRandom random(c.rolls);
        EXPECT_EQ(RandomExtension::FitnessProportionateSelection(c.weights), c.expected) << c.rolls.front();
        EXPECT_EQ(random->floatDraws(), c.draws);
    }
}

struct TournamentCase {
    std::vector<float> weights;
    float alpha;
    std::deque<float> rolls;
    int expected;
    int draws;
};

// A contender wins when its roll is strictly above alpha, so a larger alpha favours the lighter
// ones. For 1, 3, 3 the order is 2, 1, 0; three rolls of 0.4 against 0.5 all lose, and index 0 is
// returned after three draws.
TEST(RandomExtensionTest, TournamentTriesHeaviestFirstAndFallsBackToTheLightest) {
    const float nan = std::nanf("");
    const TournamentCase cases[] = {
        {{1, 3, 3}, 0.5f, {0.6f}, 2, 1},  // ties: the higher index goes first
        {{1, 3, 3}, 0.5f, {0.4f, 0.6f}, 1, 2},
        {{1, 3, 3}, 0.5f, {0.4f, 0.4f, 0.4f}, 0, 3},
        {{5, 1}, 0.0f, {0.01f}, 0, 1},
        {{5, 1}, 0.0f, {0.0f, 0.0f}, 1, 2},  // a roll of exactly 0 passes over at alpha 0
        {{2, 2}, 1.0f, {1.0f, 1.0f}, 0, 2},  // lightest tie: the lowest index
        {{nan, 1}, 0.5f, {0.9f}, 1, 1},      // NaN ranks below every number
        {{}, 0.5f, {}, 0, 0},
    };
    for (const auto& c : cases) {
        ScopedScriptedRandom random(c.rolls);
        EXPECT_EQ(RandomExtension::RoundRobinTournamentSelection(c.weights, c.alpha), c.expected);
        EXPECT_EQ(random->floatDraws(), c.draws);
    }
}

TEST(RandomExtensionTest, FixedArraysAndListsBehaveAlike) {
    const std::array<float, 3> array{0.2f, 0.3f, 0.5f};
    const std::vector<float> list(array.begin(), array.end());
    for (float roll : {0.1f, 0.45f, 0.95f}) {
        int fromArray, fromList;
        {
            ScopedScriptedRandom random({roll});
            fromArray = RandomExtension::FitnessProportionateSelection(array);
        }
        {
            ScopedScriptedRandom random({roll});
            fromList = RandomExtension::FitnessProportionateSelection(list);
        }
        EXPECT_EQ(fromArray, fromList) << roll;
    }
}

enum class Kind { B = 2, A = 0, C = 5, AliasOfB = 2 };

TEST(RandomExtensionTest, UniformEnumPicksFromTheValuesInAscendingOrderWithOneIntegerRoll) {
    // Sorted, the list is A, B, B, C. Duplicates are kept, so B answers to rolls 1 and 2 and is
    // twice as likely as the others.
    constexpr std::array kinds{Kind::B, Kind::A, Kind::C, Kind::AliasOfB};
    const Kind expected[] = {Kind::A, Kind::B, Kind::B, Kind::C};
    for (int roll = 0; roll < 4; ++roll) {
        ScopedScriptedRandom random({}, {roll});
        EXPECT_EQ(RandomExtension::UniformDistributionEnum(kinds), expected[roll]) << roll;
        EXPECT_EQ(random->intDraws(), 1);
        EXPECT_EQ(random->floatDraws(), 0);
    }
}

}  // namespace
}  // namespace floe
