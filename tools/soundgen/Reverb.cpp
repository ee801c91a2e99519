#include "tools/soundgen/Reverb.h"

#include <algorithm>

namespace soundgen {

namespace {
constexpr int kCombTuning[4] = {1116, 1188, 1277, 1356};  // samples at 44.1 kHz
constexpr int kAllpassTuning[2] = {556, 441};
constexpr int kStereoSpread = 23;
}  // namespace

Reverb::Reverb(double sampleRate, double roomSize, double damping)
    : _feedback(static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0))),
      _damp(static_cast<float>(0.4 * std::clamp(damping, 0.0, 1.0))) {
    const double scale = sampleRate / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < 4; ++i)
            _combs[ch][i].line.assign(static_cast<size_t>((kCombTuning[i] + ch * kStereoSpread) * scale),
                                      0.0f);
        for (int i = 0; i < 2; ++i)
            _allpasses[ch][i].line.assign(
                static_cast<size_t>((kAllpassTuning[i] + ch * kStereoSpread) * scale), 0.0f);
    }
}

float Reverb::RunComb(Comb& c, float x) const {
    float out = c.line[c.pos];
    c.store = out * (1.0f - _damp) + c.store * _damp;
    c.line[c.pos] = x + c.store * _feedback;
    if (++c.pos == c.line.size()) c.pos = 0;
    return out;
}

float Reverb::RunAllpass(Allpass& a, float x) {
    float buffered = a.line[a.pos];
    float out = buffered - x;
    a.line[a.pos] = x + buffered * 0.5f;
    if (++a.pos == a.line.size()) a.pos = 0;
    return out;
}

void Reverb::Process(float inLeft, float inRight, float& outLeft, float& outRight) {
    const float input = (inLeft + inRight) * 0.03f;
    float out[2];
    for (int ch = 0; ch < 2; ++ch) {
        float sum = 0;
        for (Comb& c : _combs[ch])
            sum += RunComb(c, input);
        for (Allpass& a : _allpasses[ch])
            sum = RunAllpass(a, sum);
        out[ch] = sum;
    }
    outLeft = out[0];
    outRight = out[1];
}

}  // namespace soundgen
