#include "tools/soundgen/Envelope.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
constexpr double kMinRamp = 0.001;  // shorter ramps are heard as clicks
}

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : _attack(std::max(attack, kMinRamp)),
      _decay(std::max(decay, kMinRamp)),
      _sustain(std::clamp(sustain, 0.0, 1.0)),
      _release(std::max(release, kMinRamp)) {}

double Envelope::HeldLevel(double t) const {
    if (t < _attack) return t / _attack;
    // Five time constants in `decay`: the level is within 1 % of sustain by then.
    return _sustain + (1.0 - _sustain) * std::exp(-(t - _attack) * 5.0 / _decay);
}

double Envelope::At(double t, double held) const {
    if (t < 0) return 0;
    if (t < held) return HeldLevel(t);
    double r = (t - held) / _release;
    if (r >= 1) return 0;
    double from = HeldLevel(held);
    return from * (1 - r) * (1 - r);
}

}  // namespace soundgen
