#include "tools/soundgen/Voice.h"

#include <cmath>

#include "tools/soundgen/DefinitionError.h"
#include "tools/soundgen/Pluck.h"

namespace soundgen {

VoiceParams VoiceParams::Read(Fields& f) {
    VoiceParams p;
    std::string wave = f.String("wave", "sine");
    if (!ParseWave(wave, p.wave))
        f.Fail("wave",
               "\"" + wave + "\" is not one of sine, triangle, square, saw, noise, pink, bell, fm, pluck");
    p.gain = f.Number("gain", 1, 0, 4);
    if (f.Has("gainDb")) p.gain = std::pow(10.0, f.Number("gainDb", 0, -80, 12) / 20.0);
    p.pan = f.Number("pan", 0, -1, 1);
    p.pitch = f.Pitch("pitch", 440);
    p.envelope = Envelope(f.Number("attack", 0.005, 0, 10), f.Number("decay", 0.1, 0, 30),
                          f.Number("sustain", 1, 0, 1), f.Number("release", 0.05, 0, 10));
    if (f.Has("partials")) {
        const auto& list = f.Raw("partials");
        if (!list.is_array() || list.empty()) f.Fail("partials", "expected a list of [ratio, gain, decay]");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() ||
                !e[2].is_number() || e[0].get<double>() <= 0 || e[2].get<double>() <= 0)
                throw DefinitionError(f.Child("partials", i) +
                                      ": expected [ratio > 0, gain, decay seconds > 0]");
            p.partials.push_back({e[0].get<double>(), e[1].get<double>(), e[2].get<double>()});
        }
    }
    if (p.wave == Wave::Bell && p.partials.empty())
        p.partials = {{1, 1, 1.5}, {2.76, 0.4, 0.6}, {5.4, 0.2, 0.3}};
    if (f.Has("fm")) {
        Fields fm = f.Object("fm");
        p.fmRatio = fm.Number("ratio", 2, 0.01, 32);
        p.fmIndex = fm.Number("index", 1, 0, 50);
        p.fmIndexDecay = fm.Number("indexDecay", 0, 0, 30);
        fm.Finish();
    }
    if (f.Has("pluck")) {
        Fields pl = f.Object("pluck");
        p.brightness = pl.Number("brightness", 0.5, 0, 1);
        p.ring = pl.Number("ring", 1.0, 0.01, 20);
        pl.Finish();
    }
    p.unison = f.Integer("unison", 1, 1, 7);
    p.detune = f.Number("detune", 0, 0, 100);
    p.spread = f.Number("spread", 0, 0, 1);
    if (f.Has("filter")) {
        Fields fl = f.Object("filter");
        std::string type = fl.String("type", "lowpass");
        if (!ParseFilterType(type, p.filter))
            fl.Fail("type", "\"" + type + "\" is not lowpass, highpass or bandpass");
        p.cutoff = fl.Number("cutoff", 2000, 10, 22000);
        p.cutoffEnd = fl.Number("cutoffEnd", 0, 0, 22000);
        p.sweep = fl.Number("sweep", 0, 0, 30);
        p.q = fl.Number("q", 0.707, 0.1, 30);
        fl.Finish();
    }
    if (f.Has("vibrato")) {
        Fields v = f.Object("vibrato");
        p.vibratoRate = v.Number("rate", 5, 0, 40);
        p.vibratoDepth = v.Number("depth", 0.2, 0, 12);
        p.vibratoDelay = v.Number("delay", 0, 0, 10);
        v.Finish();
    }
    p.bend = f.Number("bend", 0, -96, 96);
    p.bendTime = f.Number("bendTime", 0, 0, 30);
    p.legato = f.Number("legato", 0.9, 0.05, 4);
    return p;
}

namespace {

constexpr int kControlRate = 16;  // samples between updates of pitch, filter and envelope

void PanGains(double pan, float& left, float& right) {
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * M_PI / 4.0;
    left = static_cast<float>(std::cos(angle) * M_SQRT2);
    right = static_cast<float>(std::sin(angle) * M_SQRT2);
}

}  // namespace

void RenderVoice(const VoiceParams& p, double frequency, double held, double velocity, double start, Rng& rng,
                 StereoBuffer& out) {
    const double sr = out.sampleRate;
    const long first = std::lround(start * sr);
    const double length = held + p.Tail();
    const long frames = std::lround(length * sr);
    if (frames <= 0 || first >= static_cast<long>(out.size())) return;

    const bool tonal = p.wave != Wave::Noise && p.wave != Wave::Pink;
    const int unison = (p.wave == Wave::Bell || p.wave == Wave::Fm || p.wave == Wave::Pluck) ? 1 : p.unison;
    const bool stereo = unison > 1 && p.spread > 0;

    std::vector<Oscillator> oscillators;
    std::vector<double> detune;
    std::vector<float> panL, panR;
    for (int u = 0; u < unison; ++u) {
        double offset = unison > 1 ? (2.0 * u / (unison - 1) - 1.0) : 0.0;
        oscillators.emplace_back(p.wave, rng.Uniform(), static_cast<uint64_t>(rng.Uniform() * 1e15) + 1);
        detune.push_back(std::pow(2.0, offset * p.detune / 2.0 / 1200.0));
        float l, r;
        PanGains(stereo ? p.pan + offset * p.spread : p.pan, l, r);
        panL.push_back(l / std::sqrt(static_cast<float>(unison)));
        panR.push_back(r / std::sqrt(static_cast<float>(unison)));
    }
    float voiceL, voiceR;
    PanGains(p.pan, voiceL, voiceR);

    // Bell partials decay on their own; each keeps its phase and a per-sample decay factor.
    std::vector<double> partialPhase(p.partials.size(), 0.0);
    std::vector<double> partialAmp(p.partials.size());
    std::vector<double> partialFall(p.partials.size());
    for (size_t k = 0; k < p.partials.size(); ++k) {
        partialAmp[k] = p.partials[k].gain;
        partialFall[k] = std::exp(-6.907755 / (p.partials[k].decay * sr));
    }
    double carrier = 0, modulator = 0;
    double fmIndex = p.fmIndex;
    const double fmFall = p.fmIndexDecay > 0 ? std::exp(-1.0 / (p.fmIndexDecay * sr)) : 1.0;
    std::unique_ptr<Pluck> pluck;
    if (p.wave == Wave::Pluck) pluck = std::make_unique<Pluck>(frequency, sr, p.brightness, p.ring, rng);

    Biquad filterL, filterR;
    const double cutoffEnd = p.cutoffEnd > 0 ? p.cutoffEnd : p.cutoff;
    const double sweep = p.sweep > 0 ? p.sweep : length;
    const float level = static_cast<float>(p.gain * velocity);

    double ratio = 1;
    float env = 0, envStep = 0;
    const long last = std::min<long>(first + frames, static_cast<long>(out.size()));
    for (long n = std::max<long>(first, 0); n < last; ++n) {
        const long i = n - first;
        const double t = i / sr;
        if (i % kControlRate == 0) {
            double semis = 0;
            if (p.bend != 0) semis += p.bend * (p.bendTime > 0 ? std::min(t / p.bendTime, 1.0) : 1.0);
            if (p.vibratoDepth > 0) {
                double fadeIn = p.vibratoDelay > 0 ? std::min(t / p.vibratoDelay, 1.0) : 1.0;
                semis += p.vibratoDepth * fadeIn * std::sin(2.0 * M_PI * p.vibratoRate * t);
            }
            ratio = semis != 0 ? std::pow(2.0, semis / 12.0) : 1.0;
            if (p.filter != FilterType::None) {
                double c = p.cutoff * std::pow(cutoffEnd / p.cutoff, std::min(t / sweep, 1.0));
                filterL.Set(p.filter, c, p.q, sr);
                filterR.Set(p.filter, c, p.q, sr);
            }
            // The envelope moves in straight steps between control points: smooth, and cheap.
            float next = static_cast<float>(p.envelope.At(t + kControlRate / sr, held));
            env = static_cast<float>(p.envelope.At(t, held));
            envStep = (next - env) / kControlRate;
        }
        const double f = frequency * ratio;
        float m = 0, l = 0, r = 0;  // mono source, or left and right for a spread unison
        if (p.wave == Wave::Bell) {
            double sum = 0;
            for (size_t k = 0; k < p.partials.size(); ++k) {
                sum += partialAmp[k] * Oscillator::Sine(partialPhase[k]);
                partialPhase[k] += f * p.partials[k].ratio / sr;
                if (partialPhase[k] >= 1) partialPhase[k] -= std::floor(partialPhase[k]);
                partialAmp[k] *= partialFall[k];
            }
            m = static_cast<float>(sum);
        } else if (p.wave == Wave::Fm) {
            double mod = fmIndex * Oscillator::Sine(modulator) / (2.0 * M_PI);
            m = Oscillator::Sine(carrier + mod);
            carrier += f / sr;
            modulator += f * p.fmRatio / sr;
            carrier -= std::floor(carrier);
            modulator -= std::floor(modulator);
            fmIndex *= fmFall;
        } else if (pluck) {
            m = pluck->Next();
        } else if (stereo) {
            for (int u = 0; u < unison; ++u) {
                float v = oscillators[u].Next(tonal ? f * detune[u] : f, sr);
                l += v * panL[u];
                r += v * panR[u];
            }
        } else {
            for (int u = 0; u < unison; ++u)
                m += oscillators[u].Next(tonal ? f * detune[u] : f, sr);
            if (unison > 1) m /= std::sqrt(static_cast<float>(unison));
        }
        if (stereo) {
            l = filterL.Process(l);
            r = filterR.Process(r);
        } else {
            m = filterL.Process(m);
            l = m * voiceL;
            r = m * voiceR;
        }
        const float g = env * level;
        env += envStep;
        out.left[static_cast<size_t>(n)] += l * g;
        out.right[static_cast<size_t>(n)] += r * g;
    }
}

}  // namespace soundgen
