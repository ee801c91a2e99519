#pragma once
// A second-order filter (the RBJ cookbook's low-pass, high-pass and band-pass).

#include <string>

namespace soundgen {

enum class FilterType { None, Lowpass, Highpass, Bandpass };

bool ParseFilterType(const std::string& name, FilterType& type);

class Biquad {
  public:
    // `cutoff` in Hz, kept inside the audible band; `q` 0.5 is soft, 0.707 flat, higher rings.
    void Set(FilterType type, double cutoff, double q, double sampleRate);
    float Process(float x) {
        if (_type == FilterType::None) return x;
        double y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return static_cast<float>(y);
    }

  private:
    FilterType _type = FilterType::None;
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _z1 = 0, _z2 = 0;
};

}  // namespace soundgen
