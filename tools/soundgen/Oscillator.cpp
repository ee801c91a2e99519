#include "tools/soundgen/Oscillator.h"

#include <array>
#include <cmath>

namespace soundgen {

namespace {

constexpr int kTableSize = 4096;

const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kTableSize));
        return t;
    }();
    return table;
}

// The correction that takes the step out of a naive saw or square near its jumps.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

bool ParseWave(const std::string& name, Wave& wave) {
    static const std::pair<const char*, Wave> kNames[] = {
        {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
        {"noise", Wave::Noise}, {"pink", Wave::Pink},         {"bell", Wave::Bell},     {"fm", Wave::Fm},
        {"pluck", Wave::Pluck},
    };
    for (const auto& [n, w] : kNames)
        if (name == n) {
            wave = w;
            return true;
        }
    return false;
}

float Oscillator::Sine(double cycles) {
    cycles -= std::floor(cycles);
    double pos = cycles * kTableSize;
    int i = static_cast<int>(pos);
    float frac = static_cast<float>(pos - i);
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

float Oscillator::Next(double frequency, double sampleRate) {
    const double dt = std::min(frequency / sampleRate, 0.5);
    double out = 0;
    switch (_wave) {
        case Wave::Noise:
            return _rng.Bipolar();
        case Wave::Pink: {
            // Paul Kellet's filter: white noise shaped to fall 3 dB per octave.
            float w = _rng.Bipolar();
            _pink[0] = 0.99886f * _pink[0] + w * 0.0555179f;
            _pink[1] = 0.99332f * _pink[1] + w * 0.0750759f;
            _pink[2] = 0.96900f * _pink[2] + w * 0.1538520f;
            _pink[3] = 0.86650f * _pink[3] + w * 0.3104856f;
            _pink[4] = 0.55000f * _pink[4] + w * 0.5329522f;
            _pink[5] = -0.7616f * _pink[5] - w * 0.0168980f;
            float p =
                _pink[0] + _pink[1] + _pink[2] + _pink[3] + _pink[4] + _pink[5] + _pink[6] + w * 0.5362f;
            _pink[6] = w * 0.115926f;
            return p * 0.11f;
        }
        case Wave::Triangle:
            out = _phase < 0.5 ? 4.0 * _phase - 1.0 : 3.0 - 4.0 * _phase;
            break;
        case Wave::Square:
            out = _phase < 0.5 ? 1.0 : -1.0;
            out += PolyBlep(_phase, dt);
            out -= PolyBlep(std::fmod(_phase + 0.5, 1.0), dt);
            break;
        case Wave::Saw:
            out = 2.0 * _phase - 1.0 - PolyBlep(_phase, dt);
            break;
        default:
            out = Sine(_phase);
            break;
    }
    _phase += dt;
    if (_phase >= 1.0) _phase -= 1.0;
    return static_cast<float>(out);
}

}  // namespace soundgen
