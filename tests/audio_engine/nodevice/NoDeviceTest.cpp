// With no audio back end at all the game runs silent: one log line, and sources that keep time.

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "tests/audio_engine/AudioTestSupport.h"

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

}  // namespace
}  // namespace floe::test
