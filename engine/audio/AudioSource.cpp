#include "engine/audio/AudioSource.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;

// Never destroyed: a source owned by a static object may outlive every other static.
std::vector<AudioSource*>& Sources() {
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}

AudioDevice* Device() {
    return AudioDevice::Current();
}
bool Audible() {
    return Device() && Device()->isOpen();
}

float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
float ClampPitch(float v) {
    return std::isnan(v) ? 1.0f : std::clamp(v, kMinPitch, kMaxPitch);
}
float ClampDistance(float v) {
    return std::isnan(v) ? 0.0f : std::max(v, 0.0f);
}

}  // namespace

AudioSource::AudioSource(const Def& def)
    : _clip(def.clip),
      _outputAudioMixerGroup(def.outputAudioMixerGroup),
      _volume(Clamp01(def.volume)),
      _pitch(ClampPitch(def.pitch)),
      _loop(def.loop),
      _playOnAwake(def.playOnAwake),
      _mute(def.mute),
      _ignoreListenerVolume(def.ignoreListenerVolume),
      _rolloffMode(def.rolloffMode),
      _minDistance(ClampDistance(def.minDistance)),
      _maxDistance(std::max(ClampDistance(def.maxDistance), ClampDistance(def.minDistance))) {
    // Room for a few overlapping one-shots, so that playing effects allocates nothing.
    _oneShots.reserve(4);
    Sources().push_back(this);
}

AudioSource::~AudioSource() {
    OnDestroy();
    auto& all = Sources();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// ---- settings ----------------------------------------------------------------------------------------

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    _outputAudioMixerGroup = group;
    ApplyGain(_voice);
    for (Voice& v : _oneShots)
        ApplyGain(v);
}

void AudioSource::SetVolume(float volume) {
    _volume = Clamp01(volume);
    ApplyGain(_voice);
    for (Voice& v : _oneShots)
        ApplyGain(v);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyGain(_voice);
    for (Voice& v : _oneShots)
        ApplyGain(v);
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    _ignoreListenerVolume = ignore;
    ApplyGain(_voice);
    for (Voice& v : _oneShots)
        ApplyGain(v);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = ClampPitch(pitch);
    ForEachVoice(&AudioSource::ApplyAll);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    _voice.looping = loop;
    ApplyAll(_voice);
}

float AudioSource::outputGain() const {
    if (_mute) return 0.0f;
    float gain = _volume;
    if (!_ignoreListenerVolume) gain *= AudioListener::volume();
    if (_outputAudioMixerGroup) gain *= _outputAudioMixerGroup->gain();
    return gain;
}

void AudioSource::ForEachVoice(void (AudioSource::*fn)(Voice&) const) {
    (this->*fn)(_voice);
    for (Voice& v : _oneShots)
        (this->*fn)(v);
}

// ---- playing -----------------------------------------------------------------------------------------

void AudioSource::Play() {
    if (!_clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning(fmt::format("AudioSource on \"{}\": cannot play while disabled or inactive",
                                 sceneObject() ? sceneObject()->name() : "?"));
        return;
    }
    // The old clip's buffer is let go of before the clip itself may be; the same clip stays bound.
    if (_voice.source && Device() && Device()->hasContext()) {
        if (_voice.stream) {
            _voice.stream->Stop(_voice.source);
        } else {
            alSourceStop(_voice.source);
            if (_voice.clip != _clip) alSourcei(_voice.source, AL_BUFFER, 0);
        }
    }
    _voice.clip = _clip;
    _voice.position = 0;
    _voice.volumeScale = 1;
    _voice.looping = _loop;
    _voice.playing = !_clip->empty();
    if (_voice.playing) StartVoice(_voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    const char* objectName = sceneObject() ? sceneObject()->name().c_str() : "?";
    if (!clip) {
        Log::Warning(fmt::format("AudioSource on \"{}\": PlayOneShot was given no clip", objectName));
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning(
            fmt::format("AudioSource on \"{}\": cannot play while disabled or inactive", objectName));
        return;
    }
    if (clip->empty()) return;
    // A one-shot that ended since the last frame gives its OpenAL source back first: it may hold this
    // very clip, and playing it again there binds nothing anew.
    ReleaseEndedOneShots();
    Voice voice;
    voice.clip = clip;
    voice.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    voice.playing = true;
    StartVoice(voice);
    _oneShots.push_back(std::move(voice));
}

void AudioSource::Stop() {
    StopVoice(_voice, true);
    for (Voice& v : _oneShots)
        StopVoice(v, false);
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    if (VoicePlaying(_voice)) return true;
    for (const Voice& v : _oneShots)
        if (VoicePlaying(v)) return true;
    return false;
}

int AudioSource::oneShotCount() const {
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                          [this](const Voice& v) { return VoicePlaying(v); }));
}

float AudioSource::time() const {
    if (_voice.playing && _voice.source && Audible() && _voice.stream)
        return static_cast<float>(_voice.stream->Position(_voice.source));
    if (_voice.playing && _voice.source && Audible()) {
        ALfloat offset = 0;
        alGetSourcef(_voice.source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    return static_cast<float>(_voice.position);
}

// ---- voices ------------------------------------------------------------------------------------------

void AudioSource::StartVoice(Voice& voice) {
    // Without an audible device the voice keeps time silently; RestoreVoices starts it later.
    if (!Audible() || !voice.clip) return;
    if (voice.clip->streamed()) {
        StartStream(voice);
        return;
    }
    const unsigned buffer = voice.clip->nativeBuffer();
    if (!buffer) return;
    if (!voice.source) voice.source = Device()->AcquireSource(buffer);
    if (!voice.source) return;
    // A streamed clip's buffers leave the source before they can go.
    if (voice.stream) voice.stream->Unqueue(voice.source);
    voice.stream.reset();
    // Rewound, not only stopped: a source kept bound to its clip is sought below, and the browser's
    // OpenAL seeks a stopped source past the end of its buffers (a script error that ended the game).
    alSourceRewind(voice.source);
    Device()->BindBuffer(voice.source, buffer);
    ApplyAll(voice);
    alSourcef(voice.source, AL_SEC_OFFSET, static_cast<ALfloat>(voice.position));
    alSourcePlay(voice.source);
    Device()->OnSourceStarted(voice.source);
}

void AudioSource::StartStream(Voice& voice) {
    if (!voice.source) voice.source = Device()->AcquireSource();
    if (!voice.source) return;
    if (voice.stream && voice.stream->clip() != voice.clip) {
        voice.stream->Unqueue(voice.source);
        voice.stream.reset();
    }
    if (!voice.stream) voice.stream = std::make_unique<AudioStream>(voice.clip);
    ApplyAll(voice);
    if (!voice.stream->Start(voice.source, voice.position, voice.looping)) {
        // The file cannot be read back: the clip ends here, as an empty one would.
        voice.stream->Unqueue(voice.source);
        voice.playing = false;
        voice.position = 0;
        return;
    }
    alSourcePlay(voice.source);
    Device()->OnSourceStarted(voice.source);
}

void AudioSource::ApplyGain(Voice& voice) const {
    if (!voice.source || !Device() || !Device()->hasContext()) return;
    alSourcef(voice.source, AL_GAIN, outputGain() * voice.volumeScale);
}

void AudioSource::ApplyAll(Voice& voice) const {
    if (!voice.source || !Device() || !Device()->hasContext()) return;
    ApplyGain(voice);
    alSourcef(voice.source, AL_PITCH, _pitch);
    // A stream loops by writing its start again; its looping buffer loops in OpenAL whatever the clip does.
    const bool loops = voice.stream ? voice.stream->sourceLoops() : voice.looping;
    alSourcei(voice.source, AL_LOOPING, loops ? AL_TRUE : AL_FALSE);
    alSourcef(voice.source, AL_REFERENCE_DISTANCE, _minDistance);
    alSourcef(voice.source, AL_MAX_DISTANCE, _maxDistance);
    if (Device()->_perSourceDistanceModel)
        alSourcei(voice.source, AL_DISTANCE_MODEL,
                  _rolloffMode == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                           : AL_INVERSE_DISTANCE_CLAMPED);
}

bool AudioSource::VoicePlaying(const Voice& voice) const {
    if (!voice.playing) return false;
    if (voice.source && Audible()) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) return true;
        // A stopped voice has ended, unless the output went away this frame and stopped it, or a stream
        // ran dry before its end (Update plays it on).
        if (!Device()->connected()) return true;
        return voice.stream && !voice.stream->Finished(voice.source);
    }
    return true;  // keeping time silently; Update ends it when the clip would have
}

void AudioSource::Advance(Voice& voice, double seconds) const {
    double length = voice.clip ? voice.clip->length() : 0.0;
    voice.position += seconds * _pitch;
    if (voice.position < length) return;
    if (voice.looping && length > 0) {
        voice.position = std::fmod(voice.position, length);
    } else {
        voice.playing = false;
        voice.position = 0;
    }
}

void AudioSource::Sync(Voice& voice, double seconds) {
    if (!voice.playing) return;
    if (voice.source && Audible()) {
        // A stream that is still stopped after this has nothing left to play, or waits for its decoder.
        if (voice.stream) voice.stream->Service(voice.source, voice.looping);
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) {
            if (voice.stream) {
                voice.position = voice.stream->Position(voice.source);
                return;
            }
            ALfloat offset = 0;
            alGetSourcef(voice.source, AL_SEC_OFFSET, &offset);
            voice.position = offset;
            return;
        }
        if (Device()->connected()) {
            // A stream still waiting for its decoder (just started or sought) has not ended.
            if (voice.stream && !voice.stream->Finished(voice.source)) return;
            voice.playing = false;
            voice.position = 0;
            return;
        }
    }
    if (!Device() || !Device()->paused()) Advance(voice, seconds);
}

void AudioSource::StopVoice(Voice& voice, bool keepSource) {
    if (voice.source && Device() && Device()->hasContext()) {
        if (voice.stream) keepSource ? voice.stream->Stop(voice.source) : voice.stream->Unqueue(voice.source);
        if (keepSource) {
            alSourceStop(voice.source);
        } else {
            Device()->ReleaseSource(voice.source);
            voice.source = 0;
        }
    }
    if (!keepSource) voice.source = 0;
    voice.playing = false;
    voice.position = 0;
}

// ---- lifecycle ---------------------------------------------------------------------------------------

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    const double dt = Time::unscaledDeltaTime();
    Sync(_voice, dt);
    for (Voice& v : _oneShots)
        Sync(v, dt);
    RemoveStoppedOneShots();
}

void AudioSource::RemoveStoppedOneShots() {
    // Finished one-shots give their OpenAL source back before their clip is let go of.
    for (Voice& v : _oneShots)
        if (!v.playing) StopVoice(v, false);
    _oneShots.erase(
        std::remove_if(_oneShots.begin(), _oneShots.end(), [](const Voice& v) { return !v.playing; }),
        _oneShots.end());
}

void AudioSource::ReleaseEndedOneShots() {
    for (Voice& v : _oneShots)
        if (v.playing && v.source && !VoicePlaying(v)) v.playing = false;
    RemoveStoppedOneShots();
}

void AudioSource::OnDestroy() {
    StopVoice(_voice, false);
    for (Voice& v : _oneShots)
        StopVoice(v, false);
    _oneShots.clear();
}

// ---- the device's side -------------------------------------------------------------------------------

void AudioSource::DetachVoices() {
    auto detach = [](Voice& v) {
        // A stream's buffers go with the device; they are taken off the source while it is still there.
        if (v.stream && Device() && Device()->hasContext()) {
            v.stream->Unqueue(v.source);
            v.stream->DeleteBuffers();
        }
        v.source = 0;
    };
    detach(_voice);
    for (Voice& v : _oneShots)
        detach(v);
}

void AudioSource::RestoreVoices() {
    if (_voice.playing) StartVoice(_voice);
    for (Voice& v : _oneShots)
        if (v.playing) StartVoice(v);
}

void AudioSource::DetachAll() {
    for (AudioSource* s : Sources())
        s->DetachVoices();
}

void AudioSource::RestoreAll() {
    for (AudioSource* s : Sources())
        s->RestoreVoices();
}

void AudioSource::RefreshAllGains() {
    for (AudioSource* s : Sources()) {
        s->ApplyGain(s->_voice);
        for (Voice& v : s->_oneShots)
            s->ApplyGain(v);
    }
}

void AudioSource::OnMixerDestroyed(const AudioMixer* mixer) {
    for (AudioSource* s : Sources())
        if (s->_outputAudioMixerGroup && s->_outputAudioMixerGroup->audioMixer() == mixer)
            s->SetOutputAudioMixerGroup(nullptr);
}

}  // namespace engine
