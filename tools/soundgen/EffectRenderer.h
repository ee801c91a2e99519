#pragma once
// A sound effect: layers of voices, each placed in time, optionally repeated (echoes, arpeggios) or
// scattered as grains (crackle, bubbles), with an optional room. The result is peak-normalised and
// faded at both ends.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/soundgen/StereoBuffer.h"
#include "tools/soundgen/Voice.h"

namespace soundgen {

class EffectRenderer {
  public:
    // Reads the definition; throws DefinitionError naming `where` and the key.
    EffectRenderer(const nlohmann::json& definition, const std::string& where, int sampleRate = 44100);

    StereoBuffer Render() const;
    bool stereo() const { return _stereo; }
    double quality() const { return _quality; }

  private:
    struct Layer {
        VoiceParams voice;
        double start = 0;
        double length = 0.1;
        int repeatCount = 1;
        double repeatInterval = 0.1, repeatGainStep = 1, repeatPitchStep = 0;
        int grainCount = 0;
        double grainSpread = 0.1, grainLength = 0.01, grainPitchJitter = 0, grainGainJitter = 0;
    };

    int _sampleRate;
    double _peak = -1;
    bool _stereo = false;
    double _quality = 0.6;
    uint64_t _seed = 1;
    double _reverbMix = 0, _roomSize = 0.5, _damping = 0.5, _reverbTail = 0;
    std::vector<Layer> _layers;
};

}  // namespace soundgen
