#include "tools/soundgen/Pluck.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Pluck::Pluck(double frequency, double sampleRate, double brightness, double decay, Rng& rng) {
    frequency = std::clamp(frequency, 20.0, sampleRate / 4);
    // The averaging in the loop delays by half a sample; the line is shortened to stay in tune.
    _delay = sampleRate / frequency - 0.5;
    const size_t length = static_cast<size_t>(std::ceil(_delay)) + 2;
    _line.assign(length, 0.0f);
    _brightness = static_cast<float>(std::clamp(0.5 + 0.5 * brightness, 0.5, 1.0));
    _feedback = static_cast<float>(std::pow(0.001, 1.0 / (frequency * std::max(decay, 0.01))));
    // The excitation: noise, softened for a duller pluck, without a DC offset.
    float lp = 0;
    double mean = 0;
    for (size_t i = 0; i < length; ++i) {
        lp += static_cast<float>(0.2 + 0.8 * brightness) * (rng.Bipolar() - lp);
        _line[i] = lp;
        mean += lp;
    }
    mean /= static_cast<double>(length);
    for (float& s : _line)
        s -= static_cast<float>(mean);
    _write = 0;
}

float Pluck::Next() {
    const size_t n = _line.size();
    double readPos = static_cast<double>(_write) - _delay;
    while (readPos < 0)
        readPos += static_cast<double>(n);
    size_t i0 = static_cast<size_t>(readPos) % n;
    size_t i1 = (i0 + 1) % n;
    float frac = static_cast<float>(readPos - std::floor(readPos));
    float out = _line[i0] + (_line[i1] - _line[i0]) * frac;
    float filtered = _brightness * out + (1.0f - _brightness) * _last;
    _last = out;
    _line[_write] = filtered * _feedback;
    _write = (_write + 1) % n;
    // A DC blocker, so a long bass note never drifts off centre.
    float y = out - _dcIn + 0.995f * _dcOut;
    _dcIn = out;
    _dcOut = y;
    return y;
}

}  // namespace soundgen
