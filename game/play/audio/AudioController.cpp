/*
 * Drives music and effects from the tables of an AudioAsset. Awake claims the instance, prepares
 * the listener and the device, and makes a source for each music track it finds. After that Update
 * watches the track at _playingBackgroundMusicIndex and starts the next one when it is no longer
 * playing. Effects come in through PlaySoundEffect, which looks up the record and hands it to an
 * idle or new source. Volume calls go to the mixer and leave the sources alone.
 */
#include "game/play/audio/AudioController.h"

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/SaveGameController.h"

namespace floe {

namespace {
// SetFloat addresses the mixer's values by these names, so they have to match the names used in
// the mixer.
constexpr const char* kMusicParameter = "BGMControllerVolume";
constexpr const char* kEffectsParameter = "SFXControllerVolume";

// Pitch spread has a generator of its own: whether an effect plays depends on how long the sounds before it
// take in real time, and that must not shift the game's own rolls (a seeded run stays the same run).
float DrawPitch(engine::Vector2 range) {
    // The state must not be zero, since shifting and xoring zero gives zero again. Music and
    // effects share it, and it starts from the same value each time the program runs.
    static uint64_t state = 0x9E3779B97F4A7C15ull;
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, giving a value from
    // 0 up to but not including 1. For a range of 0.9 to 1.1, a unit of 0.5 gives 1.0.
    const float unit =
        static_cast<float>((state * 2685821657736338717ull) >> 40) / static_cast<float>(1ull << 24);
    return range.x + (range.y - range.x) * unit;
}
}  // namespace

AudioController::AudioController(Def def)
    : _links(std::move(def.links)),
      _waitTimeSinceSceneLoad(def.waitTimeSinceSceneLoad),
      _maximumNumberOfAudioSources(def.maximumNumberOfAudioSources),
      _audioMixer(def.audioMixer),
      _backgroundMusicAudioMixerGroup(def.backgroundMusicAudioMixerGroup),
      _soundEffectsAudioMixerGroup(def.soundEffectsAudioMixerGroup),
      _firstBackgroundMusicToPlay(def.firstBackgroundMusicToPlay),
      _currentBackgroundMusicType(def.firstBackgroundMusicToPlay),
      _audioAsset(def.audioAsset) {}

const AudioAsset* AudioController::Asset() const {
    // A table given in Def wins. Otherwise the asset controller is asked on each call, so callers
    // must expect null while there is no instance.
    if (_audioAsset) return _audioAsset;
    AssetController* assets = AssetController::Instance();
    return assets ? &assets->AudioAsset : nullptr;
}

void AudioController::Awake() {
    // Without the claim the music list stays empty, which also makes Update return at once.
    if (!ClaimInstance()) return;
    _audioListener = GetComponent<engine::AudioListener>();
    if (!_audioListener) _audioListener = sceneObject()->AddComponent<engine::AudioListener>();
    if (engine::AudioDevice* device = engine::AudioDevice::Current()) {
        engine::AudioConfiguration config = device->configuration();
        // A small buffer shortens the delay between a play call and the sound, at the price of
        // more frequent mixing.
        config.dspBufferSize = 64;
        device->Reset(config);
    }
    SetupBackgroundMusic();
}

engine::AudioSource* AudioController::NewSource() {
    engine::AudioSource::Def def;
    def.rolloffMode = engine::AudioRolloffMode::Linear;
    def.playOnAwake = false;
    return sceneObject()->AddComponent<engine::AudioSource>(def);
}

void AudioController::SetupBackgroundMusic() {
    const AudioAsset* asset = Asset();
    if (!asset) return;
    // The position in the source list later stands for the track's enum value. That holds as long
    // as the dictionary's keys run from 0 without a gap.
    for (int key = 0; key < static_cast<int>(asset->BackgroundMusicDictionary.size()); ++key) {
        auto it = asset->BackgroundMusicDictionary.find(static_cast<BackgroundMusicType>(key));
        if (it == asset->BackgroundMusicDictionary.end()) continue;
        const BackgroundMusicData& data = it->second;
        engine::AudioSource* source = NewSource();
        // A looping track would never end, and Update would never reach the next one.
        source->SetLoop(false);
        source->SetVolume(data.Volume);
        // Drawn once when the source is made, so a track keeps its pitch on each replay; effects
        // draw a new one for each play.
        source->SetPitch(DrawPitch(data.PitchRange));
        source->SetClip(data.AudioClip);
        source->SetOutputAudioMixerGroup(data.AudioMixerGroup ? data.AudioMixerGroup
                                                              : _backgroundMusicAudioMixerGroup);
        source->SetIgnoreListenerVolume(true);
        _backgroundMusicAudioSourceList.push_back(source);
    }
}

bool AudioController::PrivacyOnTop() const {
    // A link that is not set and an empty optional both give false.
    return _links.activeUI && _links.activeUI() == UIType::Privacy;
}

void AudioController::Update() {
    if (PrivacyOnTop() || _backgroundMusicAudioSourceList.empty()) return;
    if (IsBackgroundMusicPlaying()) return;
    // Moves on when the current track is silent. With two tracks, index 1 becomes 2 and wraps to
    // 0; a single track wraps back to itself.
    ++_playingBackgroundMusicIndex;
    if (_playingBackgroundMusicIndex >= static_cast<int>(_backgroundMusicAudioSourceList.size()))
        _playingBackgroundMusicIndex = 0;
    PlayBackgroundMusic(static_cast<BackgroundMusicType>(_playingBackgroundMusicIndex));
}

bool AudioController::IsBackgroundMusicPlaying() const {
    size_t i = static_cast<size_t>(_playingBackgroundMusicIndex);
    // Looks only at the track the index points to; another track that is sounding does not count.
    return i < _backgroundMusicAudioSourceList.size() && _backgroundMusicAudioSourceList[i]->isPlaying();
}

void AudioController::PlayBackgroundMusic(BackgroundMusicType t) {
    size_t i = static_cast<size_t>(t);
    if (i >= _backgroundMusicAudioSourceList.size()) return;
    engine::AudioSource* source = _backgroundMusicAudioSourceList[i];
    if (source->isPlaying()) return;
    // Update goes on from this index, so the rotation continues after the track started here.
    // Other tracks that are playing are not stopped.
    _playingBackgroundMusicIndex = static_cast<int>(i);
    source->Play();
    _currentBackgroundMusicType = t;
}

void AudioController::PlayBackgroundMusicAndStopOthers(BackgroundMusicType t) {
    // Runs before the range check, so a type with no source stops all the tracks and starts none.
    StopAllBackgroundMusicExcept(t);
    size_t i = static_cast<size_t>(t);
    if (i >= _backgroundMusicAudioSourceList.size()) return;
    if (!_backgroundMusicAudioSourceList[i]->isPlaying()) {
        _playingBackgroundMusicIndex = static_cast<int>(i);
        _backgroundMusicAudioSourceList[i]->Play();
    }
}

void AudioController::StopBackgroundMusic(BackgroundMusicType t) {
    size_t i = static_cast<size_t>(t);
    if (i < _backgroundMusicAudioSourceList.size()) _backgroundMusicAudioSourceList[i]->Stop();
    _playingBackgroundMusicIndex = 0;
}

// Update treats a stopped track like one that has ended and starts another, so stopping does not
// keep the music off; silence comes from the volume.
void AudioController::StopAllBackgroundMusic() {
    for (engine::AudioSource* s : _backgroundMusicAudioSourceList)
        if (s->isPlaying()) s->Stop();
    _playingBackgroundMusicIndex = 0;
}

void AudioController::StopAllBackgroundMusicExcept(BackgroundMusicType t) {
    for (size_t i = 0; i < _backgroundMusicAudioSourceList.size(); ++i)
        if (i != static_cast<size_t>(t) && _backgroundMusicAudioSourceList[i]->isPlaying())
            _backgroundMusicAudioSourceList[i]->Stop();
}

float AudioController::VolumeToDecibels(float volume) {
    // The power makes low settings fall off faster than a straight line. Volume 1 gives 0 dB, 0.5
    // gives about -16.4 dB, and 0 is replaced by 0.0001, which gives -80 dB instead of minus
    // infinity.
    float p = static_cast<float>(std::pow(static_cast<double>(volume), 2.718281828459045));
    if (!(p > 0)) p = 0.0001f;  // also catches NaN from a negative volume
    return 20.0f * std::log10(p);
}

void AudioController::SetBackgroundMusicVolume(float volume) {
    if (_audioMixer) _audioMixer->SetFloat(kMusicParameter, VolumeToDecibels(volume));
}

void AudioController::SetSoundEffectsVolume(float volume) {
    if (_audioMixer) _audioMixer->SetFloat(kEffectsParameter, VolumeToDecibels(volume));
}

void AudioController::PlaySoundEffect(SoundEffectType soundEffectType) {
    if (PrivacyOnTop()) return;
    const AudioAsset* asset = Asset();
    if (!asset) return;
    auto it = asset->SoundEffectDictionary.find(soundEffectType);
    if (it == asset->SoundEffectDictionary.end()) return;
    PlayOneShotSoundEffect(it->second);
}

void AudioController::PlayOneShotSoundEffect(const SoundEffectData& data) {
    // Effects asked for right after a scene load are dropped, not queued.
    if (engine::Time::timeSinceLevelLoad() < _waitTimeSinceSceneLoad) return;
    engine::AudioMixerGroup* group =
        data.AudioMixerGroup ? data.AudioMixerGroup : _soundEffectsAudioMixerGroup;
    // Reuses the first idle source. Volume, pitch and group are set again each time, because the
    // source still has the values of its last effect.
    for (engine::AudioSource* s : _soundEffectsAudioSourceList) {
        if (s->isPlaying()) continue;
        s->SetVolume(data.Volume);
        s->SetPitch(DrawPitch(data.PitchRange));
        s->SetOutputAudioMixerGroup(group);
        s->PlayOneShot(data.AudioClip);
        return;
    }
    // With all sources busy and the limit reached, the effect is dropped; no running sound is cut
    // off.
    if (static_cast<int>(_soundEffectsAudioSourceList.size()) >= _maximumNumberOfAudioSources) return;
    engine::AudioSource* s = NewSource();
    s->SetVolume(data.Volume);
    s->SetPitch(DrawPitch(data.PitchRange));
    s->SetOutputAudioMixerGroup(group);
    s->PlayOneShot(data.AudioClip);
    _soundEffectsAudioSourceList.push_back(s);
}

// Silences through the mixer only: the sources play on and the rotation continues unheard.
void AudioController::StopAudio() {
    if (AudioController* a = Instance()) {
        a->SetBackgroundMusicVolume(0);
        a->SetSoundEffectsVolume(0);
    }
}

void AudioController::SetAudioToNormalValue() {
    SaveGameController* save = SaveGameController::Instance();
    // Without a save the mixer keeps its present values.
    if (!save) return;
    const SaveGameData& d = save->SaveGameData();
    // With toggles the saved switches count as full volume or none, and the saved slider values
    // are ignored.
    if (_links.optionsShowImageToggles && _links.optionsShowImageToggles()) {
        SetBackgroundMusicVolume(d.BackgroundMusicEnabled ? 1.0f : 0.0f);
        SetSoundEffectsVolume(d.SoundEffectsEnabled ? 1.0f : 0.0f);
    } else {
        SetBackgroundMusicVolume(d.BackgroundMusicVolume);
        SetSoundEffectsVolume(d.SoundEffectsVolume);
    }
}

}  // namespace floe
