/*
 * Picks an index, or true or false, by comparing rolls from engine::Random with weights. The
 * pickers differ in how many rolls they spend and in whether weights act as chances, as shares of
 * their sum or just as a ranking. An empty list gives 0 in each of them, so a caller cannot read 0
 * as proof that an entry was chosen.
 */
#include "game/kit/util/RandomExtension.h"

#include <cmath>
#include <utility>

namespace floe {

bool RandomExtension::WeightedBool(float truePercentage) {
    // Needed because a roll of exactly 0 would pass the `<=` test against 0.
    if (truePercentage <= 0) return false;
    return engine::Random::Value() <= truePercentage;
}

int RandomExtension::WeightedFloatsSingleRoll(std::span<const float> weights) {
    float r = engine::Random::Value();
    for (size_t i = 0; i < weights.size(); ++i) {
        if (r <= weights[i]) return static_cast<int>(i);
        // The rest of the roll meets the next weight: with {0.2, 0.5} a roll of 0.6 leaves 0.4,
        // which picks index 1.
        r -= weights[i];
    }
    return 0;
}

int RandomExtension::WeightedFloatsMultipleRolls(std::span<const float> weights) {
    for (size_t i = weights.size(); i-- > 0;) {
        // Written as a negation so that NaN is skipped too; a skipped weight spends no roll.
        if (!(weights[i] > 0)) continue;
        if (engine::Random::Value() <= weights[i]) return static_cast<int>(i);
    }
    return 0;
}

int RandomExtension::FitnessProportionateSelection(std::span<const float> weights) {
    float total = 0;
    for (float w : weights)
        total += w;
    float target = total * engine::Random::Value();
    for (size_t i = 0; i < weights.size(); ++i) {
        target -= weights[i];
        if (target <= 0) return static_cast<int>(i);
    }
    return 0;
}

int RandomExtension::RoundRobinTournamentSelection(std::span<const float> weights, float alpha) {
    if (weights.empty()) return 0;
    std::vector<std::pair<float, int>> order;
    order.reserve(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        order.emplace_back(weights[i], static_cast<int>(i));
    // A plain `<` is no strict weak order once a NaN is among the weights, and sorting with it is undefined;
    // NaN therefore counts as lower than every number.
    auto lighter = [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
        if (std::isnan(a.first)) return !std::isnan(b.first);
        return a.first < b.first;
    };
    std::stable_sort(order.begin(), order.end(), lighter);
    // Reversing also flips ties: {3, 5, 5} is tried as index 2, 1, 0.
    std::reverse(order.begin(), order.end());
    for (const auto& candidate : order)
        if (engine::Random::Value() > alpha) return candidate.second;
    return order.back().second;
}

}  // namespace floe
