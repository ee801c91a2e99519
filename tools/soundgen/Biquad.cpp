#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

bool ParseFilterType(const std::string& name, FilterType& type) {
    if (name == "lowpass")
        type = FilterType::Lowpass;
    else if (name == "highpass")
        type = FilterType::Highpass;
    else if (name == "bandpass")
        type = FilterType::Bandpass;
    else
        return false;
    return true;
}

void Biquad::Set(FilterType type, double cutoff, double q, double sampleRate) {
    _type = type;
    if (type == FilterType::None) return;
    cutoff = std::clamp(cutoff, 10.0, sampleRate * 0.45);
    q = std::max(q, 0.1);
    const double w = 2.0 * M_PI * cutoff / sampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
        case FilterType::Lowpass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            break;
        case FilterType::Highpass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            break;
        default:  // band-pass with 0 dB at its centre
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha;
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = -2 * cw / a0;
    _a2 = (1 - alpha) / a0;
}

}  // namespace soundgen
