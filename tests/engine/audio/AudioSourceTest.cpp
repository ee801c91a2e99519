// Sources on OpenAL's null back end: it mixes in real time, so the clips are short and the fixture ticks
// frames in step with the wall clock.

#include <AL/al.h>

#include "tests/support/AudioTestSupport.h"

namespace floe::test {
namespace {

using engine::AudioSource;

ALint AlState(unsigned source) {
    // 0 is none of OpenAL's source states, so a failed query never reads as playing.
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

class AudioSourceTest : public AudioFixture {};

TEST_F(AudioSourceTest, PlaysToTheEndAndStops) {
    ASSERT_TRUE(_device->isOpen());
    AudioSource* source = AddSource({.clip = MakeTone("beep", 0.15f)});
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(source->nativeSource(), 0u);
    EXPECT_EQ(AlState(source->nativeSource()), AL_PLAYING);
    PlayFor(0.05f);
    EXPECT_TRUE(source->isPlaying());
    // 0.45 s in all, three times the clip's length, which leaves room for the mixer running a
    // little behind the frames.
    PlayFor(0.4f);
    EXPECT_FALSE(source->isPlaying()) << "a 0.15 s clip still plays after 0.45 s";

    // A source that ended by itself can be played again, and this time Stop cuts it off before its
    // end.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NE(AlState(source->nativeSource()), AL_PLAYING);
}

TEST_F(AudioSourceTest, LoopingGoesPastTheEndAndPlayRestartsFromTheStart) {
    AudioSource* source = AddSource({.clip = MakeTone("loop", 0.1f), .loop = true});
    source->Play();
    // More than three rounds of a 0.1 s clip. The time has to wrap with each round, so it stays
    // below the clip's length instead of reaching 0.35.
    PlayFor(0.35f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.1f);

    // Changed while playing: at most 0.1 s of the current round is left, so 0.3 s is enough to
    // reach the end.
    source->SetLoop(false);
    PlayFor(0.3f);
    EXPECT_FALSE(source->isPlaying()) << "turning looping off lets the clip end";

    source->SetClip(MakeTone("long", 1.0f));
    source->Play();
    PlayFor(0.3f);
    // About 0.3 s into the clip. The limits around it are loose because OpenAL moves in real time
    // and the position is not exact.
    float before = source->time();
    EXPECT_GT(before, 0.15f);
    source->Play();
    EXPECT_LT(source->time(), before - 0.1f) << "Play starts again from the beginning";
}

TEST_F(AudioSourceTest, OneShotsLayerAndEachPlaysToItsEnd) {
    // No clip of its own, so isPlaying can be true here only through the one-shots.
    AudioSource* source = AddSource();
    auto longClip = MakeTone("long", 1.0f, 330);
    auto shortClip = MakeTone("short", 0.1f, 660);

    source->PlayOneShot(longClip);
    PlayFor(0.1f);
    source->PlayOneShot(shortClip);
    source->PlayOneShot(shortClip);
    EXPECT_EQ(source->oneShotCount(), 3);
    // The short clips started at 0.1 s and lasted 0.1 s; now, at 0.35 s, the long one has about
    // 0.65 s to go.
    PlayFor(0.25f);
    // The short ones are done; a later one-shot must not have cut the long one off.
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_TRUE(source->isPlaying());
    PlayFor(0.9f);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayLeavesOneShotsAloneAndStopEndsEverything) {
    AudioSource* source = AddSource({.clip = MakeTone("clip", 1.0f)});
    source->PlayOneShot(MakeTone("shot", 1.0f));
    source->Play();
    source->Play();
    // The source's own clip is not counted as a one-shot, and restarting it did not end the one
    // already sounding.
    EXPECT_EQ(source->oneShotCount(), 1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    auto* holder = engine::SceneObject::Create("Holder");
    holder->SetActive(false);
    // Under an inactive object the component does not wake, so nothing plays until SetActive. The
    // Def leaves playOnAwake at its default, which starts the clip.
    auto* source = holder->AddComponent<AudioSource>(AudioSource::Def{.clip = MakeTone("awake", 1.0f)});
    EXPECT_FALSE(source->isPlaying());
    holder->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(MakeTone("shot", 1.0f));
    holder->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, SettingsReachOpenAL) {
    AudioSource* source = AddSource({.clip = MakeTone("clip", 1.0f), .volume = 0.25f, .pitch = 1.5f});
    source->Play();
    const unsigned al = source->nativeSource();
    ALfloat gain = 0, pitch = 0;
    alGetSourcef(al, AL_GAIN, &gain);
    alGetSourcef(al, AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_FLOAT_EQ(pitch, 1.5f);

    // The first values were handed over when playback started; these must reach the playing source
    // at once, with no frame between.
    source->SetVolume(0.8f);
    source->SetPitch(0.9f);
    alGetSourcef(al, AL_GAIN, &gain);
    alGetSourcef(al, AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(gain, 0.8f);
    EXPECT_FLOAT_EQ(pitch, 0.9f);

    source->SetMute(true);
    alGetSourcef(al, AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "muting silences, it does not stop";
}

TEST_F(AudioSourceTest, ADestroyedSourceGivesItsOpenALSourceBack) {
    AudioSource* first = AddSource({.clip = MakeTone("clip", 1.0f)});
    first->Play();
    // Kept by value, because the component may not be used once it is destroyed.
    const unsigned al = first->nativeSource();
    engine::Component::Destroy(first);
    // Destruction takes effect at the end of a frame, so the OpenAL source is given back only
    // after this tick.
    Tick();
    EXPECT_NE(AlState(al), AL_PLAYING);
    AudioSource* second = AddSource({.clip = MakeTone("clip2", 1.0f)});
    second->Play();
    EXPECT_EQ(second->nativeSource(), al) << "the pool hands the freed source out again";
}

}  // namespace
}  // namespace floe::test
