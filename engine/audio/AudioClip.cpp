#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

struct ClipRegistry {
    std::map<std::string, std::weak_ptr<AudioClip>> cache;  // by resolved path
    std::set<std::string> reported;                         // paths whose failure was logged
    std::vector<AudioClip*> live;
};

// Never destroyed: a clip held by a static object may outlive every other static.
ClipRegistry& Registry() {
    static ClipRegistry* registry = new ClipRegistry();
    return *registry;
}

std::string Resolve(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_relative() && !Application::assetsPath().empty())
        p = std::filesystem::path(Application::assetsPath()) / p;
    return p.lexically_normal().string();
}

float g_streamingThreshold = 10.0f;

// OpenAL calls are valid while the device has a context, even one whose output was lost.
bool ContextLive() {
    AudioDevice* device = AudioDevice::Current();
    return device && device->hasContext();
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    ClipRegistry& r = Registry();
    std::string resolved = Resolve(path);
    if (auto found = r.cache.find(resolved); found != r.cache.end())
        if (auto clip = found->second.lock()) return clip;

    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_path = resolved;
    clip->_name = std::filesystem::path(resolved).stem().string();
    std::vector<int16_t> pcm;
    std::string error;
    if (!clip->Decode(pcm, error, /*mayStream=*/true)) {
        clip->_frames = 0;
        if (r.reported.insert(resolved).second)
            Log::Warning(fmt::format("AudioClip: cannot load \"{}\" ({}); it plays as silence", path, error));
    } else if (ContextLive() && !clip->_streamed) {
        clip->_pcm = std::move(pcm);
        clip->Upload();
    }
    r.cache[resolved] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels,
                                             int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    if (channels < 1 || channels > 2 || frequency <= 0 || samples.size() % channels != 0) {
        Log::Warning(
            fmt::format("AudioClip \"{}\": {} channels at {} Hz cannot be played; it plays as silence",
                        clip->_name, channels, frequency));
        return clip;
    }
    clip->_channels = channels;
    clip->_frequency = frequency;
    clip->_frames = static_cast<int64_t>(samples.size() / channels);
    clip->_pcm = std::move(samples);
    if (ContextLive()) clip->Upload();
    return clip;
}

AudioClip::~AudioClip() {
    ReleaseBuffer();
    auto& live = Registry().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

AudioClip::AudioClip() {
    Registry().live.push_back(this);
}

void AudioClip::SetStreamingThreshold(float seconds) {
    g_streamingThreshold = seconds;
}

float AudioClip::streamingThreshold() {
    return g_streamingThreshold;
}

bool AudioClip::Decode(std::vector<int16_t>& pcm, std::string& error, bool mayStream) {
    SoundFile file;
    // A long track is only checked here (its voices read it through AudioStream), so its peak is not
    // read: that would read the whole file once, at the switch to the game scene.
    if (!file.Open(_path, error, /*forPlaying=*/!mayStream)) return false;
    if (file.channels() < 1 || file.sampleRate() <= 0 || file.sampleRate() > 384000) {
        error = fmt::format("{} channels at {} Hz", file.channels(), file.sampleRate());
        return false;
    }
    const int inChannels = file.channels();
    const int outChannels = std::min(inChannels, 2);  // anything wider keeps its front pair
    pcm.clear();
    std::vector<int16_t> chunk(4096 * static_cast<size_t>(inChannels));
    // A long track is not decoded whole: a first stretch that reads shows the file is good.
    if (mayStream && file.frames() > static_cast<int64_t>(g_streamingThreshold * file.sampleRate())) {
        int64_t got = file.Read(chunk.data(), 4096);
        if (got <= 0) {
            error = file.readError().empty() ? "no samples" : file.readError();
            return false;
        }
        _channels = outChannels;
        _frequency = file.sampleRate();
        _frames = file.frames();
        _streamed = true;
        return true;
    }
    // Decoded whole, it is read as it plays: opened again, to be scaled to its peak.
    if (mayStream && !file.Open(_path, error)) return false;
    if (file.frames() > 0 && file.frames() < (int64_t{1} << 31))
        pcm.reserve(static_cast<size_t>(file.frames()) * outChannels);
    for (;;) {
        int64_t got = file.Read(chunk.data(), 4096);
        if (got <= 0) break;
        for (int64_t f = 0; f < got; ++f)
            for (int c = 0; c < outChannels; ++c)
                pcm.push_back(chunk[static_cast<size_t>(f) * inChannels + c]);
    }
    const std::string readMessage = file.readError();
    if (pcm.empty()) {
        error = readMessage.empty() ? "no samples" : readMessage;
        return false;
    }
    _channels = outChannels;
    _frequency = file.sampleRate();
    _frames = static_cast<int64_t>(pcm.size() / outChannels);
    return true;
}

void AudioClip::Upload() {
    if (_buffer || empty() || _streamed || !ContextLive()) return;
    if (_pcm.empty() && !_path.empty()) {
        std::string error;
        if (!Decode(_pcm, error)) {
            Log::Warning(
                fmt::format("AudioClip: cannot load \"{}\" again ({}); it plays as silence", _path, error));
            _frames = 0;
            return;
        }
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
        alBufferData(buffer, _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, _pcm.data(),
                     static_cast<ALsizei>(_pcm.size() * sizeof(int16_t)), _frequency);
        if (alGetError() == AL_NO_ERROR) {
            _buffer = buffer;
        } else {
            alDeleteBuffers(1, &buffer);
            Log::Warning(
                fmt::format("AudioClip \"{}\": OpenAL refused its samples; it plays as silence", _name));
        }
    }
    // A file can be decoded again; only clips made in memory keep their samples.
    if (!_path.empty()) std::vector<int16_t>().swap(_pcm);
}

void AudioClip::ReleaseBuffer() {
    if (!_buffer) return;
    if (ContextLive()) {
        // Idle sources stay bound to the clip they last played; OpenAL keeps a bound buffer alive.
        AudioDevice::Current()->ForgetBuffer(_buffer);
        alDeleteBuffers(1, &_buffer);
    }
    _buffer = 0;
}

void AudioClip::UploadAll() {
    for (AudioClip* clip : Registry().live)
        clip->Upload();
}

void AudioClip::ReleaseAll() {
    for (AudioClip* clip : Registry().live)
        clip->ReleaseBuffer();
}

}  // namespace engine
