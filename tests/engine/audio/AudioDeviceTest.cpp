// The device on OpenAL's null back end: what it gives, resets, pausing and muting.

#include <AL/al.h>

#include <cstdlib>

#include "tests/support/AudioTestSupport.h"

namespace floe::test {
namespace {

// Run directly (not through ctest) this binary must still never reach a real sound card.
const bool kNullBackEnd = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

ALint AlState(unsigned source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

class AudioDeviceTest : public AudioFixture {};

TEST_F(AudioDeviceTest, OpensWithTheSmallUpdateSizeAsked) {
    ASSERT_TRUE(kNullBackEnd);
    ASSERT_TRUE(_device->isOpen());
    EXPECT_FALSE(_device->deviceName().empty());
    const engine::AudioConfiguration c = _device->configuration();
    EXPECT_GT(c.sampleRate, 0);
    EXPECT_EQ(c.dspBufferSize, 64);
}

TEST_F(AudioDeviceTest, ResetChangesTheRateWhilePlayingSoundsGoOn) {
    auto* music = AddSource({.clip = MakeTone("music", 0.5f), .loop = true});
    music->Play();
    PlayFor(0.1f);

    engine::AudioConfiguration c = _device->configuration();
    c.sampleRate = c.sampleRate == 48000 ? 32000 : 48000;
    ASSERT_TRUE(_device->Reset(c));
    EXPECT_EQ(_device->configuration().sampleRate, c.sampleRate);
    EXPECT_GT(_device->configuration().dspBufferSize, 0);
    EXPECT_EQ(AlState(music->nativeSource()), AL_PLAYING);
    PlayFor(0.1f);
    EXPECT_TRUE(music->isPlaying());

    // Asking for what is already in force changes nothing.
    EXPECT_TRUE(_device->Reset(_device->configuration()));
}

TEST_F(AudioDeviceTest, ResetToAMissingDeviceKeepsTimeAndComesBack) {
    LogCounter log;
    auto* music = AddSource({.clip = MakeTone("music", 0.3f), .loop = true});
    auto* effect = AddSource({.clip = MakeTone("effect", 0.2f)});
    music->Play();

    engine::AudioConfiguration c = _device->configuration();
    c.deviceName = "No Such Output";
    EXPECT_FALSE(_device->Reset(c));
    EXPECT_FALSE(_device->isOpen());
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(music->isPlaying());
    effect->Play();
    EXPECT_TRUE(effect->isPlaying());
    PlayFor(0.4f);
    EXPECT_FALSE(effect->isPlaying()) << "silent sources still end when their clip would";
    EXPECT_TRUE(music->isPlaying());

    c.deviceName.clear();
    EXPECT_TRUE(_device->Reset(c));
    ASSERT_NE(music->nativeSource(), 0u);
    EXPECT_EQ(AlState(music->nativeSource()), AL_PLAYING) << "the music goes on on the new device";
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(log.warnings(), 1);
}

TEST_F(AudioDeviceTest, PausedOutputHoldsEverySoundWhereItIs) {
    auto* music = AddSource({.clip = MakeTone("music", 2.0f)});
    auto* effects = AddSource();
    music->Play();
    PlayFor(0.1f);

    _device->SetPaused(true);
    effects->PlayOneShot(MakeTone("shot", 0.1f));
    const float held = music->time();
    PlayFor(0.3f);
    EXPECT_NEAR(music->time(), held, 0.02f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(effects->isPlaying()) << "a sound started while paused waits";

    _device->SetPaused(false);
    PlayFor(0.3f);
    EXPECT_GT(music->time(), held + 0.15f);
    EXPECT_FALSE(effects->isPlaying());
}

TEST_F(AudioDeviceTest, MutedOutputIsSilentButSoundsGoOn) {
    auto* music = AddSource({.clip = MakeTone("music", 2.0f)});
    music->Play();
    _device->SetMuted(true);
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    PlayFor(0.2f);
    EXPECT_GT(music->time(), 0.1f);
    _device->SetMuted(false);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);
}

TEST_F(AudioDeviceTest, MutingAndPausingSurviveAReopen) {
    _device->SetMuted(true);
    _device->SetPaused(true);
    engine::AudioConfiguration c = _device->configuration();
    c.deviceName = "No Such Output";
    _device->Reset(c);
    c.deviceName.clear();
    ASSERT_TRUE(_device->Reset(c));
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    auto* music = AddSource({.clip = MakeTone("music", 1.0f)});
    music->Play();
    PlayFor(0.2f);
    EXPECT_LT(music->time(), 0.02f) << "still paused after the reopen";
}

// A device told to open after the first frame is silent in that frame, as one whose output is missing,
// and then opens with what was made and asked for meanwhile: clips uploaded, a sound that started goes
// on, a mute holds. No warning: nothing is missing.
TEST_F(AudioDeviceTest, OpeningAfterTheFirstFrameKeepsWhatWasMadeMeanwhile) {
    // The fixture's device goes first: one device per process plays.
    _engine->RemoveModule(_device.get());
    _device.reset();
    LogCounter log;
    engine::AudioConfiguration config;
    config.openAfterFirstFrame = true;
    _device = std::make_unique<engine::AudioDevice>(config);
    _engine->AddModule(_device.get());
    EXPECT_FALSE(_device->hasContext()) << "opened before the first frame";

    engine::AudioClipPtr tone = MakeTone("music", 1.0f);
    auto* music = AddSource({.clip = tone, .loop = true});
    music->Play();
    _device->SetMuted(true);
    EXPECT_EQ(tone->nativeBuffer(), 0u);

    _engine->Tick(0.01f);
    ASSERT_TRUE(_device->isOpen()) << "not open once the first frame ended";
    EXPECT_NE(tone->nativeBuffer(), 0u) << "a clip made before the output opened was not uploaded";
    ASSERT_NE(music->nativeSource(), 0u);
    EXPECT_EQ(AlState(music->nativeSource()), AL_PLAYING);
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f) << "the mute asked before the output opened was lost";
    EXPECT_EQ(log.warnings(), 0);
    PlayFor(0.1f);
    EXPECT_TRUE(_device->isOpen());
}

}  // namespace
}  // namespace floe::test
