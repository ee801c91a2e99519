#pragma once
// One bus of an AudioMixer. Its volume is in decibels; the linear gain it gives a source is its own
// gain times the gains of every group above it, up to the mixer's "Master".

#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
  public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return _name; }
    AudioMixer* audioMixer() const { return _audioMixer; }
    // nullptr for the mixer's "Master".
    AudioMixerGroup* parent() const { return _parent; }
    float volumeDecibels() const { return _volumeDecibels; }
    // This group's gain times its parents': what a source routed here is multiplied by.
    float gain() const;

  private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent, float volumeDecibels)
        : _name(std::move(name)), _audioMixer(mixer), _parent(parent), _volumeDecibels(volumeDecibels) {}

    std::string _name;
    AudioMixer* _audioMixer;
    AudioMixerGroup* _parent;
    float _volumeDecibels;
};

}  // namespace engine
