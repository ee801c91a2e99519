// With no audio back end at all the game runs silent: one log line, and sources that keep time.

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "tests/support/AudioTestSupport.h"

namespace floe::test {
namespace {

// Set before OpenAL is first called, so that it finds no back end to open.
const bool kNoBackEnd = [] { return setenv("ALSOFT_DRIVERS", "floe-no-such-driver", 1) == 0; }();

TEST(NoAudioDevice, GameRunsSilentWithOneLogLineAndSourcesKeepTime) {
    ASSERT_TRUE(kNoBackEnd);
    LogCounter log;
    engine::Engine engine;
    engine::AudioDevice device;
    engine.AddModule(&device);
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.hasContext());
    ASSERT_EQ(log.warnings(), 1);
    EXPECT_EQ(log.errors(), 0);

    engine::AudioMixer mixer(
        {.groups = {{"Effects"}}, .exposedParameters = {{"SFXControllerVolume", "Effects"}}});
    EXPECT_TRUE(mixer.SetFloat("SFXControllerVolume", -10));
    auto* object = engine::SceneObject::Create("Audio");
    auto* music = object->AddComponent<engine::AudioSource>(
        engine::AudioSource::Def{.clip = MakeTone("music", 1.0f), .playOnAwake = false});
    auto* effects = object->AddComponent<engine::AudioSource>(
        engine::AudioSource::Def{.outputAudioMixerGroup = mixer.FindGroup("Effects"), .playOnAwake = false});
    music->Play();
    effects->PlayOneShot(MakeTone("shot", 0.25f));
    music->SetPitch(2);  // twice as fast: done after half a second
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_EQ(music->nativeSource(), 0u);

    // Three seconds of frames, with an attempt to open each second, none of them logged.
    for (int frame = 1; frame <= 180; ++frame) {
        engine.Tick(1.0f / 60);
        if (frame == 12) {
            EXPECT_TRUE(effects->isPlaying());
        }
        if (frame == 18) {
            EXPECT_FALSE(effects->isPlaying());
        }
        if (frame == 27) {
            EXPECT_TRUE(music->isPlaying());
        }
        if (frame == 33) {
            EXPECT_FALSE(music->isPlaying());
        }
    }
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_EQ(log.errors(), 0);
    engine.RemoveModule(&device);
}

// A machine without sound is asked again less and less often: after 1 s, then 2, 4, 8 and 16 s apart.
TEST(NoAudioDevice, AttemptsToOpenSpreadOutToTheLongestInterval) {
    ASSERT_TRUE(kNoBackEnd);
    LogCounter log;
    engine::Engine engine;
    engine::AudioDevice::Configuration config;
    config.reopenInterval = 1.0f;
    config.longestReopenInterval = 16.0f;
    engine::AudioDevice device(config);
    engine.AddModule(&device);
    // The game resets the device to its own configuration on start: no second line for the same output.
    EXPECT_FALSE(device.Reset(device.configuration()));
    struct Mark {
        float seconds;
        int attempts;
    };
    // Attempts at 1, 3, 7, 15, 31, 47 and 63 s.
    const Mark marks[] = {{0.9f, 0},  {1.1f, 1},  {2.9f, 1},  {3.1f, 2},  {14.9f, 3},
                          {15.1f, 4}, {46.9f, 5}, {47.1f, 6}, {62.9f, 6}, {63.1f, 7}};
    float elapsed = 0;
    for (const Mark& mark : marks) {
        while (elapsed < mark.seconds) {
            engine.Tick(0.05f);
            elapsed += 0.05f;
        }
        EXPECT_EQ(device.reopenAttempts(), mark.attempts) << "at " << mark.seconds << " s";
    }
    EXPECT_EQ(log.warnings(), 1) << "the attempts are not logged";
    engine.RemoveModule(&device);
}

}  // namespace
}  // namespace floe::test
