#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Application.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/DataAssets.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/PlayLinks.h"
#include "tests/support/TestSupport.h"

namespace {

using floe::AudioController;
using floe::BackgroundMusicType;
using floe::SoundEffectType;

// A clip of `seconds` of a quiet tone; OpenAL's null output plays it in real time.
engine::AudioClipPtr Tone(const std::string& name, float seconds) {
    const int rate = 8000;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 40) < 20 ? 2000 : -2000);
    return engine::AudioClip::Create(name, std::move(samples), 1, rate);
}

class AudioControllerTest : public floe::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(_dir.str());
        _device = std::make_unique<engine::AudioDevice>();
        _engine->AddModule(_device.get());
        engine::AudioMixer::Def mixer;
        mixer.groups = {{"Music", "Master", 0}, {"Effects", "Master", 0}};
        mixer.exposedParameters = {{"BGMControllerVolume", "Music"}, {"SFXControllerVolume", "Effects"}};
        _mixer = std::make_unique<engine::AudioMixer>(mixer);
        _asset.BackgroundMusicDictionary[BackgroundMusicType::BackgroundMusic1] = {
            Tone("one", 0.15f), 1, {1, 1}, nullptr};
        _asset.BackgroundMusicDictionary[BackgroundMusicType::BackgroundMusic2] = {
            Tone("two", 0.15f), 1, {1, 1}, nullptr};
        for (int i = 0; i < floe::kSoundEffectCount; ++i)
            _asset.SoundEffectDictionary[static_cast<SoundEffectType>(i)] = {
                Tone("fx", 0.4f), 1, {0.9f, 1.1f}, nullptr};
        engine::SceneObject::Create("Save")->AddComponent<floe::SaveGameController>();
        _ui = engine::SceneObject::CreateWithRect("UI")->AddComponent<floe::UIController>();
        AudioController::Def def;
        def.audioMixer = _mixer.get();
        def.backgroundMusicAudioMixerGroup = _mixer->FindGroup("Music");
        def.soundEffectsAudioMixerGroup = _mixer->FindGroup("Effects");
        def.audioAsset = &_asset;
        def.links = floe::AudioLinksToScreens();
        _audio = engine::SceneObject::Create("Audio")->AddComponent<AudioController>(def);
        Tick(2);  // past the first hundredth of a second after the scene began
    }
    void TearDown() override {
        _engine->UnloadAllScenes();
        _engine->RemoveModule(_device.get());
        _device.reset();
        EngineFixture::TearDown();
    }
    // Ticks until `done` holds (real time passes for the null output), at most `seconds`.
    template <class F>
    bool TickUntil(F done, float seconds = 2) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Tick();
        }
        return true;
    }
    engine::AudioSource* Music(int i) { return _audio->BackgroundMusicSources()[static_cast<size_t>(i)]; }
    float Parameter(const char* name) {
        float db = 1;
        _mixer->GetFloat(name, db);
        return db;
    }

    floe::test::TempDir _dir;
    std::unique_ptr<engine::AudioDevice> _device;
    std::unique_ptr<engine::AudioMixer> _mixer;
    floe::AudioAsset _asset;
    floe::UIController* _ui = nullptr;
    AudioController* _audio = nullptr;
};

TEST_F(AudioControllerTest, VolumesBecomeDecibelsOfTheMixer) {
    const std::pair<float, float> table[] = {{1, 0},           {0.75f, -6.79f}, {0.5f, -16.37f},
                                             {0.25f, -32.73f}, {0.1f, -54.37f}, {0, -80}};
    for (auto [volume, db] : table) {
        _audio->SetSoundEffectsVolume(volume);
        _audio->SetBackgroundMusicVolume(volume);
        EXPECT_NEAR(Parameter("SFXControllerVolume"), db, 0.01f) << volume;
        EXPECT_NEAR(Parameter("BGMControllerVolume"), db, 0.01f) << volume;
    }
    _audio->SetBackgroundMusicVolume(0.5f);
    _audio->StopAudio();
    EXPECT_FLOAT_EQ(Parameter("BGMControllerVolume"), -80);
    _audio->SetAudioToNormalValue();  // the saved volumes of a new player: full
    EXPECT_FLOAT_EQ(Parameter("BGMControllerVolume"), 0);
    EXPECT_FLOAT_EQ(Parameter("SFXControllerVolume"), 0);
}

TEST_F(AudioControllerTest, TracksPlayInTurnAndAStopMovesOnToTheNext) {
    ASSERT_EQ(_audio->BackgroundMusicSources().size(), 2u);
    // Nothing plays yet: the rotation starts track 2 (index 0 "ended"), then track 1 after it.
    ASSERT_TRUE(TickUntil([&] { return Music(1)->isPlaying(); }));
    ASSERT_TRUE(TickUntil([&] { return Music(0)->isPlaying(); }));
    EXPECT_FALSE(Music(1)->isPlaying());
    EXPECT_EQ(_audio->CurrentBackgroundMusicType(), BackgroundMusicType::BackgroundMusic1);

    _audio->StopAllBackgroundMusic();
    EXPECT_EQ(_audio->PlayingBackgroundMusicIndex(), 0);
    Tick();
    EXPECT_TRUE(Music(1)->isPlaying());  // source 0 is not playing, so the next track starts
}

TEST_F(AudioControllerTest, NothingIsHeardBehindTheAgeGate) {
    _audio->StopAllBackgroundMusic();
    _ui->PushUI(floe::UIType::Privacy);
    Tick(5);
    EXPECT_FALSE(Music(0)->isPlaying());
    EXPECT_FALSE(Music(1)->isPlaying());
    _audio->PlaySoundEffect(SoundEffectType::Coin);
    EXPECT_TRUE(_audio->SoundEffectSources().empty());
    _audio->PlayBackgroundMusic(BackgroundMusicType::BackgroundMusic2);  // asked for directly, it plays
    EXPECT_TRUE(Music(1)->isPlaying());
}

TEST_F(AudioControllerTest, EffectsJustAfterASceneLoadAreDropped) {
    _engine->sceneManager().Register({"Next", [](engine::Scene&) {}, {}});
    _engine->sceneManager().LoadScene("Next");  // the controller survives the load
    _audio->PlaySoundEffect(SoundEffectType::Coin);
    EXPECT_TRUE(_audio->SoundEffectSources().empty());
    Tick();
    _audio->PlaySoundEffect(SoundEffectType::Coin);
    EXPECT_EQ(_audio->SoundEffectSources().size(), 1u);
}

TEST_F(AudioControllerTest, FifteenSourcesAtMostAndTheLowestIdleOneIsReused) {
    for (int i = 0; i < 16; ++i)
        _audio->PlaySoundEffect(SoundEffectType::SnowballThrow);
    ASSERT_EQ(_audio->SoundEffectSources().size(), 15u);
    for (auto* s : _audio->SoundEffectSources())
        EXPECT_TRUE(s->isPlaying());
    ASSERT_TRUE(TickUntil([&] { return !_audio->SoundEffectSources()[0]->isPlaying(); }));
    // All fifteen began together and end together; the next effect goes to the first of them.
    for (auto* s : _audio->SoundEffectSources())
        s->Stop();
    _audio->SoundEffectSources()[3]->PlayOneShot(
        _asset.SoundEffectDictionary[SoundEffectType::Coin].AudioClip);
    _audio->PlaySoundEffect(SoundEffectType::Heart);
    EXPECT_TRUE(_audio->SoundEffectSources()[0]->isPlaying());
    EXPECT_FALSE(_audio->SoundEffectSources()[1]->isPlaying());
    EXPECT_EQ(_audio->SoundEffectSources().size(), 15u);
}

}  // namespace
