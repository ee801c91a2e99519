// The mixer's groups and decibel parameters, checked on the gain OpenAL is actually given.

#include <AL/al.h>

#include "engine/audio/AudioListener.h"
#include "tests/support/AudioTestSupport.h"

namespace floe::test {
namespace {

using engine::AudioMixer;
using engine::AudioSource;

// UI names Effects as its parent, so whatever turns Effects down reaches UI too. Music and Effects
// name no parent and hang directly under the Master group, which the mixer adds by itself. A
// parameter is found by its exposed name, not by the name of its group.
AudioMixer::Def GameMixer() {
    AudioMixer::Def def;
    def.name = "GameMixer";
    def.groups = {{"Music"}, {"Effects"}, {"UI", "Effects"}};
    def.exposedParameters = {{"BGMControllerVolume", "Music"}, {"SFXControllerVolume", "Effects"}};
    return def;
}

float AlGain(const AudioSource* source) {
    // Starts at -1, a gain OpenAL cannot hold, so a query that fails and writes nothing cannot
    // pass for silence.
    ALfloat gain = -1;
    alGetSourcef(source->nativeSource(), AL_GAIN, &gain);
    return gain;
}

class AudioMixerTest : public AudioFixture {
  protected:
    void TearDown() override {
        // The listener's volume is static and outlives the test. Left at the 0.5 one test sets, it
        // would halve the gains the next tests expect.
        engine::AudioListener::SetVolume(1);
        AudioFixture::TearDown();
    }
    AudioSource* PlayOn(const char* group, float volume = 1, bool ignoreListener = false) {
        AudioSource* s = AddSource({.clip = MakeTone("tone", 2.0f),
                                    .outputAudioMixerGroup = group ? _mixer.FindGroup(group) : nullptr,
                                    .volume = volume,
                                    .ignoreListenerVolume = ignoreListener});
        s->Play();
        return s;
    }
    AudioMixer _mixer{GameMixer()};
};

TEST_F(AudioMixerTest, DecibelParameterSetsTheGainOfItsGroup) {
    AudioSource* effect = PlayOn("Effects");
    struct Case {
        float decibels;
        float gain;
        float stored;
    };
    // Gain is 10^(dB/20): -6.0206 / 20 = -0.301, and 10^-0.301 = 0.5. The input 40 is held at 20
    // dB, which gives 10^1 = 10.
    const Case cases[] = {
        {0, 1, 0},
        {-6.0206f, 0.5f, -6.0206f},
        {-16.37f, 0.1522f, -16.37f},
        {-80, 0, -80},   // the bottom of the range is silence, not 1e-4
        {-200, 0, -80},  // clamped
        {6.0206f, 2, 6.0206f},
        {40, 10, 20},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decibels);
        ASSERT_TRUE(_mixer.SetFloat("SFXControllerVolume", c.decibels));
        // None of the stored values below is 1, so a GetFloat that wrote nothing would be noticed.
        float stored = 1;
        ASSERT_TRUE(_mixer.GetFloat("SFXControllerVolume", stored));
        EXPECT_NEAR(stored, c.stored, 1e-4f);
        EXPECT_NEAR(effect->outputGain(), c.gain, 1e-3f);
        // No frame runs between SetFloat and this check, so the new level has to reach a playing
        // source within the call itself.
        EXPECT_NEAR(AlGain(effect), c.gain, 1e-3f);
    }
}

TEST_F(AudioMixerTest, EachParameterReachesOnlySourcesRoutedThroughItsGroup) {
    AudioSource* music = PlayOn("Music", 0.6f);
    AudioSource* effect = PlayOn("Effects", 0.5f);
    AudioSource* click = PlayOn("UI", 1.0f);      // below Effects
    AudioSource* direct = PlayOn(nullptr, 0.7f);  // no group at all
    ASSERT_TRUE(_mixer.SetFloat("SFXControllerVolume", -80));
    ASSERT_TRUE(_mixer.SetFloat("BGMControllerVolume", -6.0206f));

    EXPECT_NEAR(AlGain(music), 0.3f, 1e-4f);
    // Compared exactly: -80 dB has to become a true zero. The plain formula would give 1e-4, and
    // 0.5 × 1e-4 would still be above zero.
    EXPECT_EQ(AlGain(effect), 0.0f);
    EXPECT_EQ(AlGain(click), 0.0f);
    EXPECT_NEAR(AlGain(direct), 0.7f, 1e-6f);

    // Moving a source to another group takes that group's gain at once.
    effect->SetOutputAudioMixerGroup(_mixer.FindGroup("Music"));
    // The source's own volume 0.5 times Music's 0.5; the zero from Effects no longer counts.
    EXPECT_NEAR(AlGain(effect), 0.25f, 1e-4f);
}

TEST_F(AudioMixerTest, GainChainMultipliesGroupsSourceAndListener) {
    AudioMixer::Def def = GameMixer();
    def.masterVolumeDecibels = -6.0206f;
    // This mixer ends with the test body, before the fixture's TearDown, so the sources below
    // outlive the groups they are routed through.
    AudioMixer mixer(def);
    engine::AudioListener::SetVolume(0.5f);
    struct Case {
        const char* group;
        float volume;
        bool ignoreListener;
        float gain;
    };
    const Case cases[] = {
        {"Master", 1, false, 0.25f},  // master 0.5 × listener 0.5
        {"Music", 0.8f, true, 0.4f},  // music ignores the listener
        {"UI", 1, false, 0.25f},      // UI (0 dB) → Effects (0 dB) → Master
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        AudioSource* s = AddSource({.clip = MakeTone("tone", 2.0f),
                                    .outputAudioMixerGroup = mixer.FindGroup(c.group),
                                    .volume = c.volume,
                                    .ignoreListenerVolume = c.ignoreListener});
        s->Play();
        EXPECT_NEAR(AlGain(s), c.gain, 1e-4f);
    }
}

TEST_F(AudioMixerTest, UnknownParameterIsRefusedAndLoggedOnce) {
    LogCounter log;
    // A refused GetFloat must leave the caller's variable as it was, which the 7 shows.
    float value = 7;
    // A Master group exists, but no parameter of this name is exposed for it. Setting twice and
    // getting once gives a single warning, so the log is kept per name and not per call.
    EXPECT_FALSE(_mixer.SetFloat("MasterVolume", -10));
    EXPECT_FALSE(_mixer.SetFloat("MasterVolume", -10));
    EXPECT_FALSE(_mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_FALSE(_mixer.GetFloat("sfxcontrollervolume", value)) << "names are exact";
    EXPECT_EQ(log.warnings(), 2);
}

TEST_F(AudioMixerTest, DefinitionMistakesAreMendedAndLogged) {
    LogCounter log;
    AudioMixer::Def def;
    // Three mistakes, one warning each: Music is listed twice, Voice names a parent that does not
    // exist, and Ghost points at a missing group. The second Music is dropped, Voice falls back to
    // Master, and Ghost is not exposed.
    def.groups = {{"Music"}, {"Music"}, {"Voice", "Narration"}};
    def.exposedParameters = {{"VoiceVolume", "Voice"}, {"Ghost", "NoSuchGroup"}};
    AudioMixer mixer(def);
    EXPECT_EQ(log.warnings(), 3);
    EXPECT_EQ(mixer.groups().size(), 3u);  // Master, Music, Voice
    ASSERT_NE(mixer.FindGroup("Voice"), nullptr);
    EXPECT_EQ(mixer.FindGroup("Voice")->parent(), mixer.masterGroup());
    EXPECT_TRUE(mixer.SetFloat("VoiceVolume", -3));
    EXPECT_FALSE(mixer.SetFloat("Ghost", -3));
}

TEST_F(AudioMixerTest, SourcesLetGoOfAMixerThatGoesAway) {
    AudioSource* source = nullptr;
    {
        AudioMixer mixer(GameMixer());
        ASSERT_TRUE(mixer.SetFloat("SFXControllerVolume", -80));
        source = AddSource({.clip = MakeTone("tone", 2.0f),
                            .outputAudioMixerGroup = mixer.FindGroup("Effects"),
                            .volume = 0.5f});
        source->Play();
        EXPECT_EQ(AlGain(source), 0.0f);
    }
    // The source is still alive and playing here while its group is gone, so the pointer must have
    // been cleared when the mixer was destroyed.
    EXPECT_EQ(source->outputAudioMixerGroup(), nullptr);
    // From 0 back to its own volume of 0.5 without a frame in between: letting go of the group
    // also sends the new gain to OpenAL.
    EXPECT_NEAR(AlGain(source), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace floe::test
