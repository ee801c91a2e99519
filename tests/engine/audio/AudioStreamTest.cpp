// Long clips played from their files through a few queued buffers: they sound, end, loop and replay as
// clips held whole do. The threshold is lowered so that short files stream and the tests stay quick.

#include <AL/al.h>
#include <sndfile.h>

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

// A build that decodes on its only thread (the browser) starts a track with one buffer decoded; the
// others follow one a frame, and the whole track still sounds, at the time it should.
TEST_F(AudioStreamTest, AStartWithOneBufferTopsUpOneAFrameAndPlaysTheWholeClip) {
    struct Restore {
        ~Restore() { engine::AudioStream::SetBuffersAtStart(engine::AudioStream::kBufferCount); }
    } restore;
    engine::AudioStream::SetBuffersAtStart(1);
    // 3 s at 8 kHz is twelve buffers' worth: every buffer gets used, some twice.
    auto clip = AudioClip::Load(WriteTone(_dir.path() / "music.wav", 3.0f));
    ASSERT_TRUE(clip->streamed());
    auto* source = AddSource({.clip = clip});
    source->Play();
    auto queued = [&] {
        ALint n = 0;
        alGetSourcei(source->nativeSource(), AL_BUFFERS_QUEUED, &n);
        return n;
    };
    EXPECT_EQ(queued(), 1) << "one buffer decoded when the track starts";
    _engine->Tick(0.001f);
    _engine->Tick(0.001f);
    EXPECT_EQ(queued(), 3) << "one more each frame";
    PlayFor(1.0f);
    EXPECT_EQ(queued(), engine::AudioStream::kBufferCount);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0f, 0.15f);
    PlayFor(1.7f);
    EXPECT_TRUE(source->isPlaying()) << "not ended before the file";
    PlayFor(0.6f);
    EXPECT_FALSE(source->isPlaying()) << "ended with the file";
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

}  // namespace
}  // namespace floe::test
