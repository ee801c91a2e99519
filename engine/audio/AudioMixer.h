#pragma once
// A tree of mixer groups under "Master", with named float parameters exposed to game code. Each exposed
// parameter is the volume, in decibels, of one group; setting it changes the gain of every source routed
// through that group at once:
//
//     gain = source volume × listener volume (unless the source ignores it) × 10^(dB / 20) of each group
//            from the source's group up to Master
//
// -80 dB (the bottom of the range) is silence, not merely quiet. The mixer owns its groups; sources hold
// plain pointers to them, which are cleared if the mixer goes away first.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer {
  public:
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    struct GroupDef {
        std::string name{};
        std::string parent = "Master";  // a group defined earlier in the list, or "Master"
        float volumeDecibels = 0;
    };
    struct ExposedParameterDef {
        std::string name{};   // what game code passes to SetFloat and GetFloat
        std::string group{};  // the group whose volume it sets
    };
    struct Def {
        std::string name = "AudioMixer";
        float masterVolumeDecibels = 0;
        std::vector<GroupDef> groups{};
        std::vector<ExposedParameterDef> exposedParameters{};
    };

    // Mistakes in the definition (a repeated or unknown group) are logged and mended, never fatal.
    explicit AudioMixer(const Def& def);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return _name; }
    AudioMixerGroup* masterGroup() const { return _groups.front().get(); }
    // nullptr when the mixer has no group of that name.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return _groups; }

    // Sets an exposed parameter, clamped to [-80, 20] dB. An unknown name returns false and is logged
    // (once per name).
    bool SetFloat(std::string_view name, float decibels);
    // Reads an exposed parameter; false (and `decibels` untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& decibels) const;

    // 0 at or below -80 dB, otherwise 10^(dB / 20).
    static float DecibelsToGain(float decibels);

  private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
    };
    const Parameter* FindParameter(std::string_view name) const;
    void ReportUnknown(std::string_view name) const;

    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;  // Master first
    std::vector<Parameter> _parameters;
    mutable std::set<std::string, std::less<>> _reportedUnknown;
};

}  // namespace engine
