// Long clips played from their files through a few queued buffers: they sound, end, loop and replay as
// clips held whole do. The threshold is lowered so that short files stream and the tests stay quick.

#include <AL/al.h>
#include <sndfile.h>

#include <filesystem>
#include <random>

#include "engine/audio/AudioStream.h"

#include "tests/support/AudioTestSupport.h"

namespace floe::test {
namespace {

using engine::AudioClip;

// A tone of `seconds` in a 16-bit file.
std::string WriteTone(const std::filesystem::path& path, float seconds, int channels = 1, int rate = 8000,
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return path.string();
    const int frames = static_cast<int>(seconds * rate);
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i) * channels + c] = 0.4f * std::sin(0.2f * i + c);
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return path.string();
}

class AudioStreamTest : public AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        _saved = AudioClip::streamingThreshold();
        AudioClip::SetStreamingThreshold(0.5f);
    }
    void TearDown() override {
        AudioClip::SetStreamingThreshold(_saved);
        AudioFixture::TearDown();
    }
    TempDir _dir;
    float _saved = 0;
};

TEST_F(AudioStreamTest, OnlyFilesLongerThanTheThresholdStream) {
    struct Case {
        const char* file;
        float seconds;
        int channels;
        int format;
        bool streamed;
    };
    const Case cases[] = {
        {"short.wav", 0.4f, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
        {"long.wav", 1.2f, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"long.ogg", 1.2f, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS, true},
        {"surround.wav", 1.2f, 4, SF_FORMAT_WAV | SF_FORMAT_FLOAT, true},  // keeps its front pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto clip = AudioClip::Load(WriteTone(_dir.path() / c.file, c.seconds, c.channels, 8000, c.format));
        ASSERT_FALSE(clip->empty());
        EXPECT_EQ(clip->streamed(), c.streamed);
        EXPECT_EQ(clip->nativeBuffer() != 0, !c.streamed) << "a streamed clip holds no whole buffer";
        EXPECT_EQ(clip->channels(), std::min(c.channels, 2));
        EXPECT_EQ(clip->samples(), static_cast<int64_t>(c.seconds * 8000));
    }
    auto memory = MakeTone("memory", 1.2f);
    EXPECT_FALSE(memory->streamed()) << "clips made in memory have nothing to stream from";
}

TEST_F(AudioStreamTest, PlaysToItsEndOrLoopsAndReplaysFromTheStart) {
    // 1.2 s at 8 kHz is five buffers: more than are queued at once, so buffers are refilled and reused.
    auto clip = AudioClip::Load(WriteTone(_dir.path() / "music.wav", 1.2f));
    ASSERT_TRUE(clip->streamed());
    auto* once = AddSource({.clip = clip});
    auto* looped = AddSource({.clip = clip, .loop = true});
    once->Play();
    looped->Play();
    PlayFor(0.6f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.6f, 0.15f);
    ALint state = 0;
    alGetSourcei(once->nativeSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);

    PlayFor(0.9f);
    EXPECT_FALSE(once->isPlaying()) << "ended with the file";
    EXPECT_TRUE(looped->isPlaying()) << "went on past the end";
    EXPECT_NEAR(looped->time(), 0.3f, 0.15f) << "from the start again";

    once->Play();
    PlayFor(0.1f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_LT(once->time(), 0.25f) << "a replay starts at the beginning";
    once->Stop();
    PlayFor(0.05f);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioStreamTest, OneShotsOfAStreamedClipPlayTogetherAndEnd) {
    auto clip = AudioClip::Load(WriteTone(_dir.path() / "jingle.wav", 0.7f));
    ASSERT_TRUE(clip->streamed());
    auto* source = AddSource();
    source->PlayOneShot(clip);
    PlayFor(0.2f);
    source->PlayOneShot(clip);
    PlayFor(0.1f);
    EXPECT_EQ(source->oneShotCount(), 2);
    PlayFor(0.9f);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioStreamTest, ALongFrameDoesNotEndTheClipEarly) {
    auto clip = AudioClip::Load(WriteTone(_dir.path() / "music.wav", 2.5f));
    auto* source = AddSource({.clip = clip});
    source->Play();
    PlayFor(0.1f);
    // Longer than what is queued ahead: OpenAL runs dry and stops the source.
    std::this_thread::sleep_for(std::chrono::milliseconds(1700));
    EXPECT_TRUE(source->isPlaying()) << "a source that ran dry is not a clip that ended";
    _engine->Tick(0.01f);
    ALint state = 0;
    alGetSourcei(source->nativeSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING) << "played on with what was queued next";
    PlayFor(0.2f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioStreamTest, AFileGoneSinceLoadingPlaysAsSilence) {
    const std::string path = WriteTone(_dir.path() / "gone.wav", 1.0f);
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip->streamed());
    std::filesystem::remove(path);
    LogCounter log;
    auto* source = AddSource({.clip = clip});
    source->Play();
    PlayFor(0.05f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.warnings(), 1);
}

// The stream's decoder fills its ring ahead by itself: the frames that play the music only queue what
// is already decoded.
TEST_F(AudioStreamTest, TheDecoderFillsTheRingAheadWithoutTheMainThread) {
    if (!engine::AudioStream::kThreaded) GTEST_SKIP() << "this build decodes from Service";
    auto clip = AudioClip::Load(
        WriteTone(_dir.path() / "music.ogg", 4.0f, 2, 8000, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    ASSERT_TRUE(clip->streamed());
    ALuint source = 0;
    alGenSources(1, &source);
    ASSERT_NE(source, 0u);
    engine::AudioStream stream(clip);
    ASSERT_TRUE(stream.Start(source, 0.0, false));
    // Start decoded what it queued itself; nothing calls Service from here on.
    for (int i = 0; i < 200 && stream.chunksReady() < engine::AudioStream::kChunkCount; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(stream.chunksReady(), engine::AudioStream::kChunkCount);
    stream.Unqueue(source);
    alDeleteSources(1, &source);
}

// Starts anywhere, stops, looping switched on and off and streams destroyed while their decoder works,
// in a tight loop: every start is heard from where it was asked, a clip not looping still ends, and
// nothing hangs.
TEST_F(AudioStreamTest, StartsStopsLoopsAndDestructionRaceNothing) {
    auto clip = AudioClip::Load(
        WriteTone(_dir.path() / "music.ogg", 3.0f, 2, 8000, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    ASSERT_TRUE(clip->streamed());
    ALuint source = 0;
    alGenSources(1, &source);
    ASSERT_NE(source, 0u);
    std::mt19937 rng(7);
    auto stream = std::make_unique<engine::AudioStream>(clip);
    for (int i = 0; i < 300; ++i) {
        const double at = std::uniform_real_distribution<double>(0.0, 2.9)(rng);
        bool looping = rng() % 2 == 0;
        ASSERT_TRUE(stream->Start(source, at, looping));
        alSourcePlay(source);
        EXPECT_NEAR(stream->Position(source), at, 0.01) << "start " << i;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
            if (rng() % 3 == 0) looping = !looping;
            stream->Service(source, looping);
        }
        const double heard = stream->Position(source);
        EXPECT_GE(heard, 0.0);
        EXPECT_LE(heard, clip->length() + 1e-9);
        if (rng() % 4 == 0) stream->Unqueue(source);
        if (rng() % 10 == 0) stream = std::make_unique<engine::AudioStream>(clip);
    }
    // The last half second, not looping: it is heard to its end and then is finished.
    ASSERT_TRUE(stream->Start(source, 2.5, false));
    alSourcePlay(source);
    for (int i = 0; i < 150 && !stream->Finished(source); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stream->Service(source, false);
    }
    EXPECT_TRUE(stream->Finished(source));
    EXPECT_NEAR(stream->Position(source), clip->length(), 1e-6);
    stream.reset();
    alDeleteSources(1, &source);
}

// A file cut short since it was loaded (a damaged download, a full disk): what is there plays, the log
// says so once, and the clip ends there as one that reached its end.
TEST_F(AudioStreamTest, AFileCutShortSinceLoadingPlaysWhatIsThereAndEnds) {
    const std::string path = WriteTone(_dir.path() / "cut.wav", 2.0f);
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip->streamed());
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 4);
    LogCounter log;
    auto* source = AddSource({.clip = clip});
    source->Play();
    PlayFor(0.2f);
    EXPECT_TRUE(source->isPlaying()) << "the first half second is there";
    PlayFor(0.8f);
    EXPECT_FALSE(source->isPlaying()) << "ended where the file ends, not at its old length";
    EXPECT_EQ(log.warnings(), 1);
    source->Play();
    PlayFor(0.1f);
    EXPECT_TRUE(source->isPlaying()) << "and plays again from the start";
    EXPECT_EQ(log.warnings(), 1) << "told once";
}

// The window hidden (the output paused) for longer than the stream's buffer holds, with no frame run
// meanwhile: shown again, the music goes on from where it was held, neither skipping nor repeating.
TEST_F(AudioStreamTest, APauseLongerThanTheBufferHoldsGoesOnWhereItWas) {
    auto clip = AudioClip::Load(WriteTone(_dir.path() / "held.wav", 6.0f));
    ASSERT_TRUE(clip->streamed());
    auto* music = AddSource({.clip = clip});
    music->Play();
    PlayFor(0.6f);
    _device->SetPaused(true);
    PlayFor(0.05f);
    const float held = music->time();
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    _device->SetPaused(false);
    PlayFor(0.05f);
    EXPECT_NEAR(music->time(), held + 0.05f, 0.1f) << "held at " << held;
    PlayFor(0.5f);
    EXPECT_NEAR(music->time(), held + 0.55f, 0.15f);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace floe::test
