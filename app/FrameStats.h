#pragma once
// Wall time of every frame of a session, for the report's percentiles.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace floe {

class FrameStats {
  public:
    FrameStats() { _samples.reserve(1 << 16); }
    void Add(double milliseconds) { _samples.push_back(static_cast<float>(milliseconds)); }
    size_t count() const { return _samples.size(); }
    // Nearest-rank percentile (0..100) of the recorded frames; 0 with none.
    double Percentile(double p) const;
    double Max() const;

  private:
    std::vector<float> _samples;
};

}  // namespace floe
