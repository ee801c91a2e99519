#pragma once
// Plays the game's music and sound effects. Each music track has a source of its own and the tracks play
// one after another in an endless rotation; effects are one-shots through a small pool of sources that
// grows on demand up to a limit. Loudness is never changed by stopping sources: the two player volumes
// (0-1) become decibel values of the mixer's "BGMControllerVolume" and "SFXControllerVolume".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class AudioListener;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace floe {

struct AudioAsset;
struct SoundEffectData;

class AudioController final : public engine::Singleton<AudioController> {
  public:
    using BackgroundMusicType = floe::BackgroundMusicType;
    using SoundEffectType = floe::SoundEffectType;

    // What the audio reads from the screens, wired by the scene builders; empty: no screens.
    struct Links {
        std::function<std::optional<UIType>()> activeUI;  // nullopt: no screen controller yet
        std::function<bool()> optionsShowImageToggles;    // the options screen shows on/off toggles
    };

    struct Def {
        engine::AudioMixer* audioMixer = nullptr;
        engine::AudioMixerGroup* backgroundMusicAudioMixerGroup = nullptr;
        engine::AudioMixerGroup* soundEffectsAudioMixerGroup = nullptr;
        BackgroundMusicType firstBackgroundMusicToPlay = BackgroundMusicType::BackgroundMusic1;
        float waitTimeSinceSceneLoad = 0.01f;
        int maximumNumberOfAudioSources = 15;
        // The music and effect table; the asset controller's when not given.
        const AudioAsset* audioAsset = nullptr;
        Links links;
    };
    AudioController() = default;
    explicit AudioController(Def def);

    Links& links() { return _links; }

    void SetupBackgroundMusic();
    void PlayBackgroundMusic(BackgroundMusicType backgroundMusicType);
    void PlayBackgroundMusicAndStopOthers(BackgroundMusicType backgroundMusicType);
    void StopBackgroundMusic(BackgroundMusicType backgroundMusicType);
    void StopAllBackgroundMusic();
    void StopAllBackgroundMusicExcept(BackgroundMusicType backgroundMusicType);
    void SetBackgroundMusicVolume(float volume);
    void SetSoundEffectsVolume(float volume);
    void PlaySoundEffect(SoundEffectType soundEffectType);
    void StopAudio();
    void SetAudioToNormalValue();

    // PlaySoundEffect on the instance, when there is one (every game event calls this).
    static void Play(SoundEffectType soundEffectType) {
        if (AudioController* a = Instance()) a->PlaySoundEffect(soundEffectType);
    }
    // The mixer value for a player volume: 20·log10(volume^e), at least -80 dB.
    static float VolumeToDecibels(float volume);

    engine::AudioMixerGroup* BackgroundMusicAudioMixerGroup() const {
        return _backgroundMusicAudioMixerGroup;
    }
    engine::AudioMixerGroup* SoundEffectsAudioMixerGroup() const { return _soundEffectsAudioMixerGroup; }
    BackgroundMusicType FirstBackgroundMusicToPlay() const { return _firstBackgroundMusicToPlay; }
    BackgroundMusicType CurrentBackgroundMusicType() const { return _currentBackgroundMusicType; }
    int PlayingBackgroundMusicIndex() const { return _playingBackgroundMusicIndex; }
    const std::vector<engine::AudioSource*>& BackgroundMusicSources() const {
        return _backgroundMusicAudioSourceList;
    }
    const std::vector<engine::AudioSource*>& SoundEffectSources() const {
        return _soundEffectsAudioSourceList;
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool IsBackgroundMusicPlaying() const;
    void PlayOneShotSoundEffect(const SoundEffectData& soundEffectData);
    bool PrivacyOnTop() const;
    const AudioAsset* Asset() const;
    engine::AudioSource* NewSource();

    Links _links;
    float _waitTimeSinceSceneLoad = 0.01f;
    engine::AudioListener* _audioListener = nullptr;
    int _maximumNumberOfAudioSources = 15;
    engine::AudioMixer* _audioMixer = nullptr;
    engine::AudioMixerGroup* _backgroundMusicAudioMixerGroup = nullptr;
    engine::AudioMixerGroup* _soundEffectsAudioMixerGroup = nullptr;
    BackgroundMusicType _firstBackgroundMusicToPlay = BackgroundMusicType::BackgroundMusic1;
    BackgroundMusicType _currentBackgroundMusicType = BackgroundMusicType::BackgroundMusic1;
    int _playingBackgroundMusicIndex = 0;
    std::vector<engine::AudioSource*> _backgroundMusicAudioSourceList;
    std::vector<engine::AudioSource*> _soundEffectsAudioSourceList;
    const AudioAsset* _audioAsset = nullptr;
};

}  // namespace floe
