#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

float AudioMixerGroup::gain() const {
    float g = AudioMixer::DecibelsToGain(_volumeDecibels);
    return _parent ? g * _parent->gain() : g;
}

}  // namespace engine
