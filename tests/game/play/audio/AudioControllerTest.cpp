/*
 * Runs AudioController on a real OpenAL device whose null output still plays in real time. Each
 * fixture owns the device and the mixer, sets up an audio asset, a save controller and a UI
 * controller, and creates the AudioController last, from a Def that points at the mixer and the
 * asset. Sounds end as real time passes, but the music rotation moves on in engine ticks, so
 * waiting has to do both. The first fixture tests the rules with short made-up tones; the second
 * plays the game's own files to show that steady playback allocates nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "bench/support/CountingAllocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Application.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/DataAssets.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/GameScene.h"
#include "scenes/PlayLinks.h"
#include "tests/support/TestSupport.h"

namespace {

// OpenAL's null output, read on its first call: these tests play in real time, with nobody listening.
const bool kNullBackEnd = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

using floe::AudioController;
using floe::BackgroundMusicType;
using floe::SoundEffectType;

// A clip of `seconds` of a quiet tone; OpenAL's null output plays it in real time.
engine::AudioClipPtr Tone(const std::string& name, float seconds) {
    const int rate = 8000;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    // A square wave: 20 samples up and 20 down at 8000 samples a second is 200 Hz.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 40) < 20 ? 2000 : -2000);
    return engine::AudioClip::Create(name, std::move(samples), 1, rate);
}

class AudioControllerTest : public floe::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before the save controller exists, so that its files land in the test's own
        // directory.
        engine::Application::SetPersistentDataPath(_dir.str());
        _device = std::make_unique<engine::AudioDevice>();
        // The engine gets a plain pointer and the fixture keeps ownership, so the module must be
        // removed before the device is reset.
        _engine->AddModule(_device.get());
        engine::AudioMixer::Def mixer;
        mixer.groups = {{"Music", "Master", 0}, {"Effects", "Master", 0}};
        mixer.exposedParameters = {{"BGMControllerVolume", "Music"}, {"SFXControllerVolume", "Effects"}};
        _mixer = std::make_unique<engine::AudioMixer>(mixer);
        // At 0.15 seconds a track ends soon enough for the tests to see the rotation within
        // TickUntil's two seconds.
        _asset.BackgroundMusicDictionary[BackgroundMusicType::BackgroundMusic1] = {
            Tone("one", 0.15f), 1, {1, 1}, nullptr};
        _asset.BackgroundMusicDictionary[BackgroundMusicType::BackgroundMusic2] = {
            Tone("two", 0.15f), 1, {1, 1}, nullptr};
        for (int i = 0; i < floe::kSoundEffectCount; ++i)
            _asset.SoundEffectDictionary[static_cast<SoundEffectType>(i)] = {
                Tone("fx", 0.4f), 1, {0.9f, 1.1f}, nullptr};
        engine::SceneObject::Create("Save")->AddComponent<floe::SaveGameController>();
        _ui = engine::SceneObject::CreateWithRect("UI")->AddComponent<floe::UIController>();
        // The Def borrows the mixer, its groups and the asset. The fixture holds them, so they
        // outlive the controller as long as the scenes are unloaded first.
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
        // Order matters: the scenes go first, taking the audio sources while the device still
        // exists, then the engine lets go of the device, and only then is it freed.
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
            // Lets the null output move on between frames; ticks alone would pass in almost no
            // real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Tick();
        }
        return true;
    }
    engine::AudioSource* Music(int i) { return _audio->BackgroundMusicSources()[static_cast<size_t>(i)]; }
    float Parameter(const char* name) {
        // Starts above the tested range of -80 to 0, so a value that was never written would show.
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
    // The curve is about 54.37 * log10(volume): 0.1 gives -54.37 and each halving takes off about
    // 16.37, so 0.25 gives -32.73. At 0 the logarithm has no finite value, and -80 is used.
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
    // Full volume comes back although 0.5 was set above, so the setter moves the mixer without
    // touching the saved volume.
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

    // Stopping keeps the index at 0. The next tick finds that source silent, takes its track for
    // ended and moves on to index 1, just as after a natural end.
    _audio->StopAllBackgroundMusic();
    EXPECT_EQ(_audio->PlayingBackgroundMusicIndex(), 0);
    Tick();
    EXPECT_TRUE(Music(1)->isPlaying());  // source 0 is not playing, so the next track starts
}

TEST_F(AudioControllerTest, NothingIsHeardBehindTheAgeGate) {
    // Without this a track begun in SetUp could still be sounding. The five ticks after the push
    // would start the next track if the gate did not hold it back, as a single tick does in the
    // test above.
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
    // Dropped, not delayed: after the tick the second call brings the count to 1, not 2.
    EXPECT_TRUE(_audio->SoundEffectSources().empty());
    Tick();
    _audio->PlaySoundEffect(SoundEffectType::Coin);
    EXPECT_EQ(_audio->SoundEffectSources().size(), 1u);
}

TEST_F(AudioControllerTest, FifteenSourcesAtMostAndTheLowestIdleOneIsReused) {
    // No tick or wait comes between the calls, so the 0.4 second clips overlap and the sixteenth
    // finds neither an idle source nor room for a new one.
    for (int i = 0; i < 16; ++i)
        _audio->PlaySoundEffect(SoundEffectType::SnowballThrow);
    ASSERT_EQ(_audio->SoundEffectSources().size(), 15u);
    for (auto* s : _audio->SoundEffectSources())
        EXPECT_TRUE(s->isPlaying());
    ASSERT_TRUE(TickUntil([&] { return !_audio->SoundEffectSources()[0]->isPlaying(); }));
    // All fifteen began together and end together; the next effect goes to the first of them.
    for (auto* s : _audio->SoundEffectSources())
        s->Stop();
    // Source 3 is made busy to leave a gap among the idle ones; the next effect must still go to
    // the lowest, 0, and leave 1 silent.
    _audio->SoundEffectSources()[3]->PlayOneShot(
        _asset.SoundEffectDictionary[SoundEffectType::Coin].AudioClip);
    _audio->PlaySoundEffect(SoundEffectType::Heart);
    EXPECT_TRUE(_audio->SoundEffectSources()[0]->isPlaying());
    EXPECT_FALSE(_audio->SoundEffectSources()[1]->isPlaying());
    EXPECT_EQ(_audio->SoundEffectSources().size(), 15u);
}

// The game's own sounds through its own mixer: a track streaming from its file and the effects of a run
// landing on top, several at once, in real time. Once every effect has met the sources it needs, playing
// on allocates nothing anywhere in the process (OpenAL's mixer and the music's decoder included).
class GameSoundTest : public floe::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(_dir.str());
        _device = std::make_unique<engine::AudioDevice>();
        _engine->AddModule(_device.get());
        _mixer = std::make_unique<engine::AudioMixer>(floe::GameMixerDef());
        std::vector<std::string> problems;
        _asset = floe::AssetController::ReadAudioAsset(engine::Application::assetsPath() + "/data/audio.json",
                                                       problems);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs. _audio
        // is then null, and TearDown does not use it.
        ASSERT_TRUE(problems.empty()) << problems.front();
        engine::SceneObject::Create("Save")->AddComponent<floe::SaveGameController>();
        engine::SceneObject::CreateWithRect("UI")->AddComponent<floe::UIController>();
        AudioController::Def def;
        def.audioMixer = _mixer.get();
        def.backgroundMusicAudioMixerGroup = _mixer->FindGroup("Music");
        def.soundEffectsAudioMixerGroup = _mixer->FindGroup("Effects");
        def.audioAsset = &_asset;
        def.links = floe::AudioLinksToScreens();
        _audio = engine::SceneObject::Create("Audio")->AddComponent<AudioController>(def);
        Tick(2);
    }
    void TearDown() override {
        _engine->UnloadAllScenes();
        _engine->RemoveModule(_device.get());
        _device.reset();
        EngineFixture::TearDown();
    }
    // The effects of a run, one every `spacing` seconds (none for 0) for `seconds`, frames of 10 ms in real
    // time.
    void PlayRun(float seconds, float spacing) {
        static constexpr SoundEffectType kRun[] = {
            SoundEffectType::SnowballThrow,  SoundEffectType::SnowballImpact, SoundEffectType::PlayerSlide,
            SoundEffectType::SnowballPickup, SoundEffectType::Coin,           SoundEffectType::IceCrackWorsen,
            SoundEffectType::SnowballThrow,  SoundEffectType::Splash,         SoundEffectType::PlayerHit,
            SoundEffectType::Heart,          SoundEffectType::ButtonClick};
        const auto start = std::chrono::steady_clock::now();
        float next = 0;
        size_t effect = 0;
        for (int frame = 1; frame <= static_cast<int>(seconds * 100); ++frame) {
            // Waiting for a time counted from the start, not for 10 ms after the last frame, keeps
            // late wake-ups from adding up over the run.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * frame));
            // Catches up on the effects that have come due, which may be more than one in a frame.
            // The test for spacing > 0 also keeps the loop finite: with 0, next would never grow.
            // At a spacing of 0.12, six seconds start about 50 effects.
            for (; spacing > 0 && next <= frame * 0.01f; next += spacing)
                _audio->PlaySoundEffect(kRun[effect++ % std::size(kRun)]);
            Tick();
        }
    }

    floe::test::TempDir _dir;
    std::unique_ptr<engine::AudioDevice> _device;
    std::unique_ptr<engine::AudioMixer> _mixer;
    floe::AudioAsset _asset;
    AudioController* _audio = nullptr;
};

TEST_F(GameSoundTest, SteadyMusicAndEffectsAllocateNothing) {
    // Below the Malloc level the count misses what OpenAL allocates, so a count of zero would not
    // prove the claim.
    if (floe::MallocCounter::level() != floe::MallocCounter::Level::Malloc)
        GTEST_SKIP() << "this build counts " << floe::MallocCounter::levelName()
                     << " only (the sanitizer owns malloc); OpenAL's allocations cannot be seen";
    ASSERT_TRUE(kNullBackEnd && _device->isOpen());
    _audio->PlayBackgroundMusic(BackgroundMusicType::BackgroundMusic1);
    engine::AudioSource* music = _audio->BackgroundMusicSources()[0];
    // Only a streamed clip keeps the decoder at work during the measured run.
    ASSERT_TRUE(music->clip()->streamed());
    // Denser than what follows, so that each effect meets as many sources as it will need.
    PlayRun(6.0f, 0.06f);
    PlayRun(1.5f, 0);  // until the last of them has ended
    const float heardBefore = music->time();
    const int64_t binds = _device->bufferBinds();
    const size_t sources = _audio->SoundEffectSources().size();
    // Read last, so that taking the other baselines is not counted.
    const size_t before = floe::bench::AllocationCount();
    PlayRun(6.0f, 0.12f);
    // Taken before the checks below, as a failing one allocates for its message.
    const size_t made = floe::bench::AllocationCount() - before;
    ASSERT_TRUE(music->isPlaying());
    EXPECT_GT(music->time() - heardBefore, 5.0f) << "the music streamed on meanwhile";
    EXPECT_GE(sources, 4u) << "effects played side by side";
    EXPECT_EQ(_device->bufferBinds(), binds) << "effects were bound to their sources anew";
    EXPECT_EQ(made, 0u) << "allocations in six seconds of music and effects";
}

}  // namespace
