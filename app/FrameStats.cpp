#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace floe {

double FrameStats::Percentile(double p) const {
    if (_samples.empty()) return 0;
    std::vector<float> sorted = _samples;
    std::sort(sorted.begin(), sorted.end());
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::Max() const {
    return _samples.empty() ? 0 : *std::max_element(_samples.begin(), _samples.end());
}

}  // namespace floe
