#pragma once
// The basic waves, band-limited where it matters (PolyBLEP on the saw and square, so high notes do not
// alias into whistles), plus white and pink noise.

#include <cstdint>
#include <string>

#include "tools/soundgen/Rng.h"

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pink, Bell, Fm, Pluck };

// False for an unknown name.
bool ParseWave(const std::string& name, Wave& wave);

class Oscillator {
  public:
    Oscillator(Wave wave, double phase, uint64_t seed) : _wave(wave), _phase(phase), _rng(seed) {}
    // One sample at `frequency` Hz.
    float Next(double frequency, double sampleRate);

    // sin(2π · cycles), from a table.
    static float Sine(double cycles);

  private:
    Wave _wave;
    double _phase;  // cycles, [0, 1)
    Rng _rng;
    float _pink[7] = {0, 0, 0, 0, 0, 0, 0};
};

}  // namespace soundgen
