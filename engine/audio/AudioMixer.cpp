#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
float ClampDecibels(float db) {
    return std::clamp(db, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels);
}
}  // namespace

AudioMixer::AudioMixer(const Def& def) : _name(def.name) {
    _groups.push_back(std::unique_ptr<AudioMixerGroup>(
        new AudioMixerGroup("Master", this, nullptr, ClampDecibels(def.masterVolumeDecibels))));
    for (const GroupDef& g : def.groups) {
        if (g.name.empty() || FindGroup(g.name)) {
            Log::Warning(fmt::format("AudioMixer \"{}\": group \"{}\" is empty or defined twice; skipped",
                                     _name, g.name));
            continue;
        }
        AudioMixerGroup* parent = FindGroup(g.parent);
        if (!parent) {
            Log::Warning(fmt::format(
                "AudioMixer \"{}\": group \"{}\" names an unknown parent \"{}\"; it goes to Master", _name,
                g.name, g.parent));
            parent = masterGroup();
        }
        _groups.push_back(std::unique_ptr<AudioMixerGroup>(
            new AudioMixerGroup(g.name, this, parent, ClampDecibels(g.volumeDecibels))));
    }
    for (const ExposedParameterDef& p : def.exposedParameters) {
        AudioMixerGroup* group = FindGroup(p.group);
        if (!group || p.name.empty() || FindParameter(p.name)) {
            Log::Warning(fmt::format(
                "AudioMixer \"{}\": parameter \"{}\" is repeated or names an unknown group \"{}\"; skipped",
                _name, p.name, p.group));
            continue;
        }
        _parameters.push_back({p.name, group});
    }
}

AudioMixer::~AudioMixer() {
    AudioSource::OnMixerDestroyed(this);
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : _groups)
        if (g->name() == name) return g.get();
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& p : _parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void AudioMixer::ReportUnknown(std::string_view name) const {
    if (_reportedUnknown.find(name) != _reportedUnknown.end()) return;
    _reportedUnknown.emplace(name);
    Log::Warning(fmt::format("AudioMixer \"{}\": no exposed parameter named \"{}\"", _name, name));
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const Parameter* p = FindParameter(name);
    if (!p) {
        ReportUnknown(name);
        return false;
    }
    if (std::isnan(decibels)) {
        Log::Warning(fmt::format("AudioMixer \"{}\": parameter \"{}\" set to NaN; ignored", _name, name));
        return false;
    }
    p->group->_volumeDecibels = ClampDecibels(decibels);
    AudioSource::RefreshAllGains();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const Parameter* p = FindParameter(name);
    if (!p) {
        ReportUnknown(name);
        return false;
    }
    decibels = p->group->volumeDecibels();
    return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kMinDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
