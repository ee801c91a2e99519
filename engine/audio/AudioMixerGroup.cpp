#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

float AudioMixerGroup::gain() const {
    float g = AudioMixer::DecibelsToGain(_volumeDecibels);
    return _parent ? g * _parent->gain() : g;
}

bool AudioMixerGroup::IsRoutedThrough(const AudioMixerGroup* ancestor) const {
    for (const AudioMixerGroup* g = this; g; g = g->_parent)
        if (g == ancestor) return true;
    return false;
}

}  // namespace engine
