#include "tools/soundgen/MusicRenderer.h"

#include <cmath>

#include "tools/soundgen/DefinitionError.h"
#include "tools/soundgen/Reverb.h"

namespace soundgen {

namespace {
constexpr double kReverbWarmUp = 4.0;  // seconds of the loop's end fed to the room before its start
}

MusicRenderer::MusicRenderer(const nlohmann::json& definition, const std::string& where, int sampleRate)
    : _sampleRate(sampleRate) {
    Fields f(definition, where);
    f.String("kind", "music");
    f.String("description", "");
    _tempo = f.Number("tempo", 110, 20, 300);
    _beatsPerBar = f.Number("beatsPerBar", 4, 1, 16);
    _peak = f.Number("peak", -3, -40, 0);
    _quality = f.Number("quality", 0.5, 0, 1);
    _seed = static_cast<uint64_t>(f.Integer("seed", 1, 0, 1 << 30));
    if (f.Has("reverb")) {
        Fields r = f.Object("reverb");
        _reverbMix = r.Number("mix", 0.2, 0, 1);
        _roomSize = r.Number("roomSize", 0.6, 0, 1);
        _damping = r.Number("damping", 0.5, 0, 1);
        r.Finish();
    }

    if (!f.Has("instruments") || !f.Raw("instruments").is_object())
        f.Fail("instruments", "expected an object of instruments");
    for (const auto& [name, def] : f.Raw("instruments").items()) {
        Fields inst(def, where + ".instruments." + name);
        inst.String("description", "");
        _instruments[name] = VoiceParams::Read(inst);
        inst.Finish();
    }
    if (!f.Has("patterns") || !f.Raw("patterns").is_object())
        f.Fail("patterns", "expected an object of patterns");
    for (const auto& [name, text] : f.Raw("patterns").items()) {
        const std::string at = where + ".patterns." + name;
        if (!text.is_string()) throw DefinitionError(at + ": expected the pattern text");
        _patterns[name] = ParsePattern(text.get<std::string>(), _beatsPerBar, at);
    }
    if (!f.Has("tracks") || !f.Raw("tracks").is_array() || f.Raw("tracks").empty())
        f.Fail("tracks", "expected a list of tracks");
    const auto& tracks = f.Raw("tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
        Fields tf(tracks[i], f.Child("tracks", i));
        tf.String("name", "");
        Track track;
        std::string instrument = tf.String("instrument", "");
        auto found = _instruments.find(instrument);
        if (found == _instruments.end()) tf.Fail("instrument", "no instrument named \"" + instrument + "\"");
        track.instrument = &found->second;
        if (!tf.Has("sequence") || !tf.Raw("sequence").is_array() || tf.Raw("sequence").empty())
            tf.Fail("sequence", "expected a list of pattern names");
        for (const auto& name : tf.Raw("sequence")) {
            auto p = name.is_string() ? _patterns.find(name.get<std::string>()) : _patterns.end();
            if (p == _patterns.end()) tf.Fail("sequence", "no pattern named " + name.dump());
            track.sequence.push_back(&p->second);
        }
        track.gain = tf.Number("gain", 1, 0, 4);
        track.octave = tf.Integer("octave", 0, -4, 4);
        track.loop = tf.Bool("loop", true);
        if (tf.Has("humanize")) {
            Fields h = tf.Object("humanize");
            track.humanizeTime = h.Number("time", 0, 0, 0.1);
            track.humanizeVelocity = h.Number("velocity", 0, 0, 1);
            h.Finish();
        }
        tf.Finish();
        double beats = 0;
        for (const Pattern* p : track.sequence)
            beats += p->beats;
        _songBeats = std::max(_songBeats, beats);
        _tracks.push_back(std::move(track));
    }
    f.Finish();
}

StereoBuffer MusicRenderer::Render() const {
    const double beat = 60.0 / _tempo;
    const double song = _songBeats * beat;
    const size_t frames = static_cast<size_t>(std::lround(song * _sampleRate));
    double tail = 0;
    for (const auto& [name, inst] : _instruments)
        tail = std::max(tail, inst.Tail());

    StereoBuffer out;
    out.sampleRate = _sampleRate;
    out.Resize(frames + static_cast<size_t>(std::ceil((tail + 1.0) * _sampleRate)));
    Rng rng(_seed);
    for (const Track& track : _tracks) {
        const double octave = std::pow(2.0, track.octave);
        double cursor = 0;
        bool more = true;
        while (more) {
            for (const Pattern* pattern : track.sequence) {
                if (cursor >= _songBeats - 1e-9) {
                    more = false;
                    break;
                }
                for (const NoteEvent& e : pattern->events) {
                    if (cursor + e.beat >= _songBeats - 1e-9) break;
                    double start = (cursor + e.beat) * beat + rng.Uniform(-1, 1) * track.humanizeTime;
                    if (start < 0)
                        start += song;  // a note pushed before the first beat ends the loop instead
                    const double held = e.beats * beat * track.instrument->legato;
                    const double velocity =
                        track.gain * e.velocity * (1.0 - track.humanizeVelocity * rng.Uniform());
                    for (double hz : e.frequencies) {
                        const double f = (hz > 0 ? hz : track.instrument->pitch) * octave;
                        RenderVoice(*track.instrument, f, held, velocity, start, rng, out);
                    }
                }
                cursor += pattern->beats;
            }
            more = more && track.loop;
        }
    }

    // Fold everything that rings past the end back onto the start.
    for (size_t i = frames; i < out.size(); ++i) {
        out.left[i % frames] += out.left[i];
        out.right[i % frames] += out.right[i];
    }
    out.Resize(frames);
    out.left.shrink_to_fit();
    out.right.shrink_to_fit();

    if (_reverbMix > 0) {
        // The room hears the end of the loop first, so its tail is already there at the start.
        Reverb reverb(_sampleRate, _roomSize, _damping);
        const size_t warm = std::min(frames, static_cast<size_t>(kReverbWarmUp * _sampleRate));
        float wl, wr;
        for (size_t i = frames - warm; i < frames; ++i)
            reverb.Process(out.left[i], out.right[i], wl, wr);
        std::vector<float> wetL(frames), wetR(frames);
        for (size_t i = 0; i < frames; ++i)
            reverb.Process(out.left[i], out.right[i], wetL[i], wetR[i]);
        for (size_t i = 0; i < frames; ++i) {
            out.left[i] += wetL[i] * static_cast<float>(_reverbMix);
            out.right[i] += wetR[i] * static_cast<float>(_reverbMix);
        }
    }
    out.NormalizePeak(_peak);
    return out;
}

}  // namespace soundgen
