#include "game/kit/util/ListExtension.h"

#include <cmath>

namespace floe {

namespace {

// Sorting floats with a plain `<` is undefined once a NaN is in the list (it is no strict weak order).
bool FloatLess(float a, float b) {
    if (std::isnan(a)) return !std::isnan(b);
    return a < b;
}

}  // namespace

void ListExtension::SortLowestToHighest(std::vector<float>& list) {
    std::sort(list.begin(), list.end(), FloatLess);
}

void ListExtension::SortLowestToHighest(std::vector<int>& list) {
    std::sort(list.begin(), list.end());
}

void ListExtension::SortHighestToLowest(std::vector<float>& list) {
    SortLowestToHighest(list);
    std::reverse(list.begin(), list.end());
}

void ListExtension::SortHighestToLowest(std::vector<int>& list) {
    SortLowestToHighest(list);
    std::reverse(list.begin(), list.end());
}

}  // namespace floe
