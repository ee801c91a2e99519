#pragma once
// A music track: instruments, patterns of notes, and tracks that play sequences of patterns at a tempo.
// The track is made to loop: notes still ringing at the end, and the room's tail, are folded back onto
// the start, so the last bar flows into the first without a seam.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/soundgen/Notes.h"
#include "tools/soundgen/StereoBuffer.h"
#include "tools/soundgen/Voice.h"

namespace soundgen {

class MusicRenderer {
  public:
    MusicRenderer(const nlohmann::json& definition, const std::string& where, int sampleRate = 44100);

    StereoBuffer Render() const;
    double quality() const { return _quality; }
    // Seconds from the first beat to where the loop starts again.
    double length() const { return _songBeats * 60.0 / _tempo; }

  private:
    struct Track {
        const VoiceParams* instrument = nullptr;
        std::vector<const Pattern*> sequence;
        double gain = 1;
        int octave = 0;
        bool loop = true;
        double humanizeTime = 0, humanizeVelocity = 0;
    };

    int _sampleRate;
    double _tempo = 110;
    double _beatsPerBar = 4;
    double _peak = -3;
    double _quality = 0.5;
    uint64_t _seed = 1;
    double _reverbMix = 0, _roomSize = 0.6, _damping = 0.5;
    std::map<std::string, VoiceParams> _instruments;
    std::map<std::string, Pattern> _patterns;
    std::vector<Track> _tracks;
    double _songBeats = 0;
};

}  // namespace soundgen
