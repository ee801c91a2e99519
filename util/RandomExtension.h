#pragma once
// Chance decisions: the weighted coin flip and ways of picking an index from a list of weights.
// Every roll comes from the engine's process-wide random source, in the order documented per function.

#include <array>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"

namespace floe {

class RandomExtension {
  public:
    // truePercentage is a probability in [0, 1]; <= 0 is false without drawing.
    static bool WeightedBool(float truePercentage);

    static int WeightedFloatsSingleRoll(std::span<const float> weights);
    static int WeightedFloatsMultipleRolls(std::span<const float> weights);
    static int FitnessProportionateSelection(std::span<const float> weights);
    // Needs at least one weight.
    static int RoundRobinTournamentSelection(std::span<const float> weights, float alpha);

    // A uniformly chosen declared value; `values` lists the enumeration's members in ascending order.
    template <class E, size_t N>
    static E UniformDistributionEnum(const std::array<E, N>& values) {
        static_assert(std::is_enum_v<E>);
        return values[static_cast<size_t>(engine::Random::Range(static_cast<int>(N)))];
    }
};

}  // namespace floe
