// Clips decoded with libsndfile from files written here, and what a bad file gives.

#include <AL/al.h>
#include <sndfile.h>

#include "engine/platform/Application.h"
#include "tests/support/AudioTestSupport.h"

namespace floe::test {
namespace {

using engine::AudioClip;

// Writes `frames` of a ramp on every channel; channel c is offset so the channels differ.
void WriteSound(const std::filesystem::path& path, int format, int channels, int rate, int frames) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i) * channels + c] = 0.3f * std::sin(0.05f * i + c);
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
}

class AudioClipTest : public AudioFixture {
  protected:
    TempDir _dir;
};

TEST_F(AudioClipTest, DecodesWavOggAndFlacIntoOpenALBuffers) {
    struct Case {
        const char* file;
        int format;
        int channels;
        int rate;
        int frames;
        int expectChannels;
    };
    const Case cases[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 4410, 1},
        {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000, 24000, 2},
        {"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 22050, 11025, 2},
        {"surround.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4, 44100, 1000, 2},  // keeps its front pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSound(_dir.path() / c.file, c.format, c.channels, c.rate, c.frames);
        auto clip = AudioClip::Load((_dir.path() / c.file).string());
        ASSERT_FALSE(clip->empty());
        EXPECT_EQ(clip->channels(), c.expectChannels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_NEAR(clip->length(), static_cast<float>(c.frames) / c.rate, 1e-4f);
        EXPECT_EQ(clip->name(), std::filesystem::path(c.file).stem().string());
        ASSERT_NE(clip->nativeBuffer(), 0u);
        ALint bits = 0, channels = 0, size = 0, rate = 0;
        alGetBufferi(clip->nativeBuffer(), AL_BITS, &bits);
        alGetBufferi(clip->nativeBuffer(), AL_CHANNELS, &channels);
        alGetBufferi(clip->nativeBuffer(), AL_SIZE, &size);
        alGetBufferi(clip->nativeBuffer(), AL_FREQUENCY, &rate);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(channels, c.expectChannels);
        EXPECT_EQ(size, c.frames * c.expectChannels * 2);
        EXPECT_EQ(rate, c.rate);
    }
}

TEST_F(AudioClipTest, MissingOrBrokenFilesGiveSilentClipsAndOneLogLineEach) {
    WriteFile(_dir.path() / "garbage.ogg", std::string(5000, '\x5a'));
    WriteFile(_dir.path() / "empty.wav", "");
    WriteFile(_dir.path() / "truncated.wav", "RIFF\x24\x00\x00\x00WAVEfmt ");
    std::filesystem::create_directory(_dir.path() / "folder.ogg");
    LogCounter log;
    for (const char* name : {"missing.ogg", "garbage.ogg", "empty.wav", "truncated.wav", "folder.ogg"}) {
        SCOPED_TRACE(name);
        const std::string path = (_dir.path() / name).string();
        auto clip = AudioClip::Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->length(), 0.0f);
        EXPECT_EQ(clip->nativeBuffer(), 0u);
        AudioClip::Load(path);  // asked for again: no second line

        auto* source = AddSource({.clip = clip});
        source->Play();
        source->PlayOneShot(clip);
        Tick();
        EXPECT_FALSE(source->isPlaying());
    }
    EXPECT_EQ(log.warnings(), 5);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(AudioClipTest, ClipsAreSharedByPath) {
    std::filesystem::create_directories(_dir.path() / "audio");
    WriteSound(_dir.path() / "audio" / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 100);
    WriteSound(_dir.path() / "audio" / "b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 100);
    const std::string saved = engine::Application::assetsPath();
    engine::Application::SetAssetsPath(_dir.str());

    auto a = AudioClip::Load("audio/a.wav");
    EXPECT_EQ(AudioClip::Load("audio/./a.wav"), a);
    EXPECT_EQ(AudioClip::Load((_dir.path() / "audio" / "a.wav").string()), a);
    EXPECT_NE(AudioClip::Load("audio/b.wav"), a);
    EXPECT_FALSE(a->empty());

    engine::Application::SetAssetsPath(saved);
}

TEST_F(AudioClipTest, ClipLoadedWithoutADeviceIsUploadedWhenOneOpens) {
    _engine->RemoveModule(_device.get());
    _device.reset();
    WriteSound(_dir.path() / "late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 441);
    auto file = AudioClip::Load((_dir.path() / "late.wav").string());
    auto memory = MakeTone("memory", 0.01f);
    EXPECT_EQ(file->nativeBuffer(), 0u);
    EXPECT_NEAR(file->length(), 0.01f, 1e-5f) << "the length is known without a device";

    _device = std::make_unique<engine::AudioDevice>();
    _engine->AddModule(_device.get());
    for (const auto& clip : {file, memory}) {
        ASSERT_NE(clip->nativeBuffer(), 0u) << clip->name();
        ALint size = 0;
        alGetBufferi(clip->nativeBuffer(), AL_SIZE, &size);
        EXPECT_EQ(size, clip->samples() * clip->channels() * 2) << clip->name();
    }
}

}  // namespace
}  // namespace floe::test
