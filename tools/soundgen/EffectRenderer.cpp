#include "tools/soundgen/EffectRenderer.h"

#include <cmath>

#include "tools/soundgen/DefinitionError.h"
#include "tools/soundgen/Reverb.h"

namespace soundgen {

namespace {
constexpr double kEdgeFade = 0.0015;  // seconds faded at the very start and end, against clicks
}

EffectRenderer::EffectRenderer(const nlohmann::json& definition, const std::string& where, int sampleRate)
    : _sampleRate(sampleRate) {
    Fields f(definition, where);
    f.String("kind", "effect");
    f.String("description", "");
    _peak = f.Number("peak", -1, -40, 0);
    _stereo = f.Bool("stereo", false);
    _quality = f.Number("quality", 0.6, 0, 1);
    _seed = static_cast<uint64_t>(f.Integer("seed", 1, 0, 1 << 30));
    if (f.Has("reverb")) {
        Fields r = f.Object("reverb");
        _reverbMix = r.Number("mix", 0.2, 0, 1);
        _roomSize = r.Number("roomSize", 0.5, 0, 1);
        _damping = r.Number("damping", 0.5, 0, 1);
        _reverbTail = r.Number("tail", 0.4, 0, 5);
        r.Finish();
    }
    if (!f.Has("layers") || !f.Raw("layers").is_array() || f.Raw("layers").empty())
        f.Fail("layers", "an effect needs a list of layers");
    const auto& layers = f.Raw("layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        Fields lf(layers[i], f.Child("layers", i));
        lf.String("name", "");
        Layer layer;
        layer.voice = VoiceParams::Read(lf);
        layer.start = lf.Number("start", 0, 0, 30);
        layer.length = lf.Number("length", 0.1, 0.001, 30);
        if (lf.Has("pitchEnd")) {
            double end = lf.Pitch("pitchEnd", layer.voice.pitch);
            layer.voice.bend = 12.0 * std::log2(end / layer.voice.pitch);
            layer.voice.bendTime = layer.length;
        }
        if (lf.Has("glide")) layer.voice.bendTime = lf.Number("glide", layer.length, 0, 30);
        if (lf.Has("repeat")) {
            Fields r = lf.Object("repeat");
            layer.repeatCount = r.Integer("count", 2, 1, 64);
            layer.repeatInterval = r.Number("interval", 0.1, 0, 10);
            layer.repeatGainStep = r.Number("gainStep", 1, 0, 2);
            layer.repeatPitchStep = r.Number("pitchStep", 0, -48, 48);
            r.Finish();
        }
        if (lf.Has("grains")) {
            Fields g = lf.Object("grains");
            layer.grainCount = g.Integer("count", 8, 1, 2000);
            layer.grainSpread = g.Number("spread", 0.1, 0, 30);
            layer.grainLength = g.Number("length", 0.01, 0.001, 5);
            layer.grainPitchJitter = g.Number("pitchJitter", 0, 0, 48);
            layer.grainGainJitter = g.Number("gainJitter", 0, 0, 1);
            g.Finish();
        }
        lf.Finish();
        _layers.push_back(std::move(layer));
    }
    f.Finish();
}

StereoBuffer EffectRenderer::Render() const {
    // Every copy of every layer: when it starts, how long it is held, at what pitch and level.
    struct Note {
        const VoiceParams* voice;
        double start, held, frequency, velocity;
    };
    Rng rng(_seed);
    std::vector<Note> notes;
    double end = 0;
    for (const Layer& layer : _layers) {
        for (int k = 0; k < layer.repeatCount; ++k) {
            double start = layer.start + k * layer.repeatInterval;
            double freq = layer.voice.pitch * std::pow(2.0, k * layer.repeatPitchStep / 12.0);
            double velocity = std::pow(layer.repeatGainStep, k);
            if (layer.grainCount == 0) {
                notes.push_back({&layer.voice, start, layer.length, freq, velocity});
                continue;
            }
            for (int g = 0; g < layer.grainCount; ++g) {
                double at = start + rng.Uniform(0, layer.grainSpread);
                double f = freq * std::pow(2.0, rng.Uniform(-1, 1) * layer.grainPitchJitter / 12.0);
                double v = velocity * (1.0 - layer.grainGainJitter * rng.Uniform());
                notes.push_back({&layer.voice, at, layer.grainLength, f, v});
            }
        }
    }
    for (const Note& n : notes)
        end = std::max(end, n.start + n.held + n.voice->Tail());
    end += _reverbMix > 0 ? _reverbTail : 0.0;

    StereoBuffer out;
    out.sampleRate = _sampleRate;
    out.Resize(static_cast<size_t>(std::ceil((end + kEdgeFade) * _sampleRate)));
    for (const Note& n : notes)
        RenderVoice(*n.voice, n.frequency, n.held, n.velocity, n.start, rng, out);

    if (_reverbMix > 0) {
        Reverb reverb(_sampleRate, _roomSize, _damping);
        for (size_t i = 0; i < out.size(); ++i) {
            float wl, wr;
            reverb.Process(out.left[i], out.right[i], wl, wr);
            out.left[i] += wl * static_cast<float>(_reverbMix);
            out.right[i] += wr * static_cast<float>(_reverbMix);
        }
        // The room's own tail is cut short by a fade over the tail time.
        const size_t fadeFrames = static_cast<size_t>(_reverbTail * _sampleRate);
        for (size_t i = 0; i < fadeFrames && i < out.size(); ++i) {
            float g = static_cast<float>(i) / static_cast<float>(fadeFrames);
            out.left[out.size() - 1 - i] *= g * g;
            out.right[out.size() - 1 - i] *= g * g;
        }
    }
    if (!_stereo) {
        for (size_t i = 0; i < out.size(); ++i)
            out.left[i] = out.right[i] = 0.5f * (out.left[i] + out.right[i]);
    }
    const size_t fade = static_cast<size_t>(kEdgeFade * _sampleRate);
    for (size_t i = 0; i < fade && i < out.size(); ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        out.left[i] *= g;
        out.right[i] *= g;
        out.left[out.size() - 1 - i] *= g;
        out.right[out.size() - 1 - i] *= g;
    }
    out.NormalizePeak(_peak);
    return out;
}

}  // namespace soundgen
