#pragma once
// Chance decisions: the weighted coin flip and ways of picking an index from a list of weights.
// Every roll comes from the engine's process-wide random source, in the order documented per function,
// so a seeded run and a scripted test see the same sequence of draws.

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"

namespace floe {

class RandomExtension {
  public:
    // truePercentage is a probability in [0, 1]; <= 0 is false without drawing, >= 1 is always true.
    static bool WeightedBool(float truePercentage);

    // Weights come as a fixed array or a growable list (both convert to a span); they need not add up to 1.
    // One roll walked through the weights; 0 when the roll is past them all.
    static int WeightedFloatsSingleRoll(std::span<const float> weights);
    // One roll per positive weight from the back; later entries win; 0 is the fallback.
    static int WeightedFloatsMultipleRolls(std::span<const float> weights);
    // Roulette wheel over the sum of the weights.
    static int FitnessProportionateSelection(std::span<const float> weights);
    // Candidates heaviest first (ties: higher index first); each is passed over with chance alpha.
    // An empty list gives 0. A NaN weight ranks below every number.
    static int RoundRobinTournamentSelection(std::span<const float> weights, float alpha);

    // A uniformly chosen value of the enumeration. `values` holds every declared member (a value declared
    // under two names appears twice, so it is twice as likely); they are ranked by value before the draw.
    template <class E, size_t N>
    static E UniformDistributionEnum(const std::array<E, N>& values) {
        static_assert(std::is_enum_v<E>, "UniformDistributionEnum needs an enumeration");
        static_assert(N > 0, "an enumeration without members has nothing to pick");
        std::array<E, N> ordered = values;
        std::stable_sort(ordered.begin(), ordered.end(), [](E a, E b) {
            using U = std::underlying_type_t<E>;
            return static_cast<U>(a) < static_cast<U>(b);
        });
        return ordered[static_cast<size_t>(engine::Random::Range(static_cast<int>(N)))];
    }
};

}  // namespace floe
