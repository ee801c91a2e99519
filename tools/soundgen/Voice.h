#pragma once
// One sounding note: a source (a wave, bell partials, FM, a plucked string or noise), an envelope, an
// optional sweeping filter, pitch bend and vibrato, placed in the stereo field. Both the effect layers
// and the music instruments are voices; their definition keys are read here.

#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Fields.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Rng.h"
#include "tools/soundgen/StereoBuffer.h"

namespace soundgen {

struct Partial {
    double ratio = 1;  // of the note's frequency
    double gain = 1;
    double decay = 1;  // seconds to fall by 60 dB
};

struct VoiceParams {
    Wave wave = Wave::Sine;
    double gain = 1;
    double pan = 0;      // -1 left … 1 right
    double pitch = 440;  // Hz, for notes written `x` and for effect layers
    Envelope envelope;
    std::vector<Partial> partials;  // bell
    double fmRatio = 2, fmIndex = 1, fmIndexDecay = 0;
    double brightness = 0.5, ring = 1.0;  // pluck
    int unison = 1;
    double detune = 0;  // cents between the outermost unison voices
    double spread = 0;  // 0–1, how far the unison voices are spread across the stereo field
    FilterType filter = FilterType::None;
    double cutoff = 20000, cutoffEnd = 0, sweep = 0, q = 0.707;
    double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;  // Hz, semitones, seconds
    double bend = 0, bendTime = 0;                               // semitones reached after bendTime seconds
    double legato = 0.9;                                         // music: the part of a step the note is held

    // Reads the voice keys of `f`; the caller reads its own and then calls f.Finish().
    static VoiceParams Read(Fields& f);
    // Seconds a note may sound after it is let go.
    double Tail() const { return envelope.release(); }
};

// Adds one note to `out`, starting `start` seconds in, held for `held` seconds (then released).
void RenderVoice(const VoiceParams& p, double frequency, double held, double velocity, double start, Rng& rng,
                 StereoBuffer& out);

}  // namespace soundgen
