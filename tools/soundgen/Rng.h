#pragma once
// A small seeded random source (xorshift64*), so the same definition always renders the same sound.

#include <cstdint>

namespace soundgen {

class Rng {
  public:
    explicit Rng(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (_state == 0) _state = 1;
    }
    // [0, 1)
    double Uniform() {
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        return static_cast<double>((_state * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // [-1, 1)
    float Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

  private:
    uint64_t _state;
};

}  // namespace soundgen
