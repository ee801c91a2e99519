#pragma once
// A plucked string (Karplus–Strong): a burst of noise circulating in a tuned delay line that loses its
// brightness a little on every pass, the way a real string does.

#include <cstddef>
#include <vector>

#include "tools/soundgen/Rng.h"

namespace soundgen {

class Pluck {
  public:
    // `brightness` 0–1 (dull to bright); `decay` seconds to fall by 60 dB.
    Pluck(double frequency, double sampleRate, double brightness, double decay, Rng& rng);
    float Next();

  private:
    std::vector<float> _line;
    size_t _write = 0;
    double _delay;  // samples, fractional
    float _feedback;
    float _brightness;
    float _last = 0;
    float _dcIn = 0, _dcOut = 0;
};

}  // namespace soundgen
