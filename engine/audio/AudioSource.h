#pragma once
// A component that plays clips. Play() starts the source's own clip from the beginning (again, if it was
// playing); PlayOneShot() layers a clip on top: each one-shot plays to its end even when more start, and
// Stop() ends them all. The source's volume, pitch, mute and output group apply to its one-shots too.
//
// Sources are 2D: they sit at the listener, so the roll-off settings are kept but attenuate nothing.
// Playback is real time (time scale does not slow it). With no audio device, or while a lost device is
// being reopened, a source keeps time silently, so isPlaying() still ends when the clip would have, and
// when the device comes back playing sounds go on from where they would be.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Component.h"

namespace engine {

class AudioDevice;
class AudioMixer;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource final : public Component {
  public:
    struct Def {
        AudioClipPtr clip{};
        AudioMixerGroup* outputAudioMixerGroup = nullptr;  // nullptr: straight to the listener
        float volume = 1;                                  // 0–1
        float pitch = 1;                                   // playback rate; 2 is an octave up
        bool loop = false;
        bool playOnAwake = true;  // plays its clip whenever it becomes enabled
        bool mute = false;
        bool ignoreListenerVolume = false;
        AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
        float minDistance = 1;    // world units
        float maxDistance = 500;  // world units
    };

    AudioSource() : AudioSource(Def{}) {}
    explicit AudioSource(const Def& def);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return _clip; }
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    AudioMixerGroup* outputAudioMixerGroup() const { return _outputAudioMixerGroup; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    bool ignoreListenerVolume() const { return _ignoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);
    AudioRolloffMode rolloffMode() const { return _rolloffMode; }
    float minDistance() const { return _minDistance; }
    float maxDistance() const { return _maxDistance; }

    // Starts the clip from the beginning. Without a clip nothing happens.
    void Play();
    // Plays `clip` once on top of whatever this source plays; `volumeScale` multiplies the volume.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // The clip or any one-shot is still sounding (a paused device counts as playing).
    bool isPlaying() const;
    // Seconds into the clip started by Play().
    float time() const;
    // The gain handed to OpenAL: volume × listener volume × the group chain (0 when muted).
    float outputGain() const;
    // One-shots that are still sounding.
    int oneShotCount() const;
    // The OpenAL source of the clip started by Play(); 0 before the first Play or while no device plays.
    unsigned nativeSource() const { return _voice.source; }

    // Called by the mixer and the listener when a gain above the sources changes.
    static void RefreshAllGains();
    static void OnMixerDestroyed(const AudioMixer* mixer);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    friend class AudioDevice;

    struct Voice {
        AudioClipPtr clip{};
        unsigned source = 0;  // OpenAL source; 0 when none
        double position = 0;  // seconds into the clip, as last known
        float volumeScale = 1;
        bool playing = false;
        bool looping = false;
        std::unique_ptr<AudioStream> stream;  // a streamed clip's buffers on `source`; kept for replays
    };

    void StartVoice(Voice& voice);
    void StartStream(Voice& voice);
    void ApplyGain(Voice& voice) const;
    void ApplyAll(Voice& voice) const;
    bool VoicePlaying(const Voice& voice) const;
    void Advance(Voice& voice, double seconds) const;
    void Sync(Voice& voice, double seconds);
    void StopVoice(Voice& voice, bool keepSource);
    void RemoveStoppedOneShots();
    // Ends the one-shots OpenAL has finished playing, before Update would.
    void ReleaseEndedOneShots();
    void ForEachVoice(void (AudioSource::*fn)(Voice&) const);

    // The device calls these around losing and regaining its output.
    void DetachVoices();
    void RestoreVoices();
    static void DetachAll();
    static void RestoreAll();

    AudioClipPtr _clip;
    AudioMixerGroup* _outputAudioMixerGroup;
    float _volume;
    float _pitch;
    bool _loop;
    bool _playOnAwake;
    bool _mute;
    bool _ignoreListenerVolume;
    AudioRolloffMode _rolloffMode;
    float _minDistance;
    float _maxDistance;

    Voice _voice;
    std::vector<Voice> _oneShots;
};

}  // namespace engine
