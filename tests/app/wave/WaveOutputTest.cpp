// What the player would hear: OpenAL's wave back end writes the real mix to a file, in real time.

#include <AL/al.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioStream.h"
#include "engine/platform/Application.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/AssetController.h"
#include "scenes/GameScene.h"
#include "tests/support/AudioTestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::temp_directory_path() / ("floe-wave-" + std::to_string(::getpid()));
const fs::path kWave = kDir / "out.wav";

// OpenAL reads ALSOFT_CONF once, on its first call, so this runs before the first device is opened.
bool UseWaveBackEnd() {
    static const bool ready = [] {
        fs::create_directories(kDir);
        std::ofstream(kDir / "alsoft.conf")
            << "drivers = wave\n[general]\nperiod_size = 64\n[wave]\nfile = " << kWave.string() << "\n";
        return setenv("ALSOFT_CONF", (kDir / "alsoft.conf").c_str(), 1) == 0 &&
               setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
    }();
    return ready;
}

class RemoveWaveFolder : public ::testing::Environment {
  public:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(kDir, ec);
    }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new RemoveWaveFolder);

struct Rendered {
    std::vector<float> mono;  // the channels averaged
    int rate = 0;
    float peak = 0;  // the largest sample of any channel; past 1 a player's output clips
};

Rendered ReadWave() {
    Rendered r;
    SF_INFO info{};
    SNDFILE* f = sf_open(kWave.c_str(), SFM_READ, &info);
    if (!f) return r;
    std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t got = sf_readf_float(f, frames.data(), info.frames);
    sf_close(f);
    r.rate = info.samplerate;
    for (sf_count_t i = 0; i < got * info.channels; ++i)
        r.peak = std::max(r.peak, std::fabs(frames[static_cast<size_t>(i)]));
    r.mono.resize(static_cast<size_t>(got));
    for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += frames[static_cast<size_t>(i) * info.channels + c];
        r.mono[static_cast<size_t>(i)] = sum / info.channels;
    }
    return r;
}

// The loudest 50 ms of the rendering.
float PeakWindowRms(const Rendered& r) {
    const size_t window = static_cast<size_t>(r.rate / 20);
    float best = 0;
    for (size_t start = 0; start + window <= r.mono.size(); start += window / 2) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += r.mono[i] * r.mono[i];
        best = std::max(best, static_cast<float>(std::sqrt(sum / window)));
    }
    return best;
}

// Amplitude of one frequency over the whole rendering (Goertzel, Hann window so that one tone does not
// leak into another's bin).
float ToneAmplitude(const Rendered& r, float frequency) {
    const double pi = 3.14159265358979;
    const double w = 2 * pi * frequency / r.rate;
    const double coeff = 2 * std::cos(w);
    const size_t n = r.mono.size();
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * pi * i / (n - 1));
        double s = r.mono[i] * hann + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return static_cast<float>(4 * std::sqrt(std::max(power, 0.0)) / n);  // 4: Hann's gain of 1/2
}

class WaveOutputTest : public AudioFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(UseWaveBackEnd());
        AudioFixture::SetUp();
        ASSERT_TRUE(_device->isOpen());
    }
    // Closing the device finishes the file.
    Rendered Finish() {
        _engine->RemoveModule(_device.get());
        EngineFixture::TearDown();
        _device.reset();
        return ReadWave();
    }
    void TearDown() override {
        if (_device) AudioFixture::TearDown();
    }

    engine::AudioMixer _mixer{
        {.groups = {{"Music"}, {"Effects"}},
         .exposedParameters = {{"BGMControllerVolume", "Music"}, {"SFXControllerVolume", "Effects"}}}};
};

constexpr float kEffectHz = 1000;
constexpr float kMusicHz = 300;

TEST_F(WaveOutputTest, PlayedEffectIsAudible) {
    auto* effects = AddSource({.outputAudioMixerGroup = _mixer.FindGroup("Effects")});
    effects->PlayOneShot(MakeTone("effect", 0.3f, kEffectHz));
    PlayFor(0.5f);
    Rendered r = Finish();
    ASSERT_GT(r.mono.size(), static_cast<size_t>(r.rate / 4));
    EXPECT_GT(PeakWindowRms(r), 0.1f);
    EXPECT_GT(ToneAmplitude(r, kEffectHz), 0.05f);
}

TEST_F(WaveOutputTest, EffectsAtMinus80DecibelsAreSilentWhileMusicPlays) {
    ASSERT_TRUE(_mixer.SetFloat("SFXControllerVolume", -80));
    auto* effects = AddSource({.outputAudioMixerGroup = _mixer.FindGroup("Effects")});
    auto* music = AddSource({.clip = MakeTone("music", 0.25f, kMusicHz),
                             .outputAudioMixerGroup = _mixer.FindGroup("Music"),
                             .loop = true});
    music->Play();
    effects->PlayOneShot(MakeTone("effect", 0.3f, kEffectHz));
    PlayFor(0.5f);
    Rendered r = Finish();
    EXPECT_GT(PeakWindowRms(r), 0.1f) << "the music is heard";
    EXPECT_GT(ToneAmplitude(r, kMusicHz), 0.05f);
    EXPECT_LT(ToneAmplitude(r, kEffectHz), 1e-4f) << "the effect is not";
}

// The game's loudest moment: a hit, a splash, a crack and a burst landing together over the music, each
// at its table volume with both sliders at full, through the game's own mixer.
TEST_F(WaveOutputTest, TheGamesLoudestEffectsTogetherStayBelowFullScale) {
    engine::AudioMixer mixer(floe::GameMixerDef());
    std::vector<std::string> problems;
    const floe::AudioAsset table = floe::AssetController::ReadAudioAsset(
        engine::Application::assetsPath() + "/data/audio.json", problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_TRUE(mixer.SetFloat("BGMControllerVolume", floe::AudioController::VolumeToDecibels(1)));
    ASSERT_TRUE(mixer.SetFloat("SFXControllerVolume", floe::AudioController::VolumeToDecibels(1)));
    const floe::BackgroundMusicData& track =
        table.BackgroundMusicDictionary.at(floe::BackgroundMusicType::BackgroundMusic1);
    auto* music = AddSource({.clip = track.AudioClip,
                             .outputAudioMixerGroup = mixer.FindGroup("Music"),
                             .volume = track.Volume,
                             .loop = true});
    music->Play();
    PlayFor(0.3f);
    using Sfx = floe::SoundEffectType;
    for (Sfx kind :
         {Sfx::PlayerHit, Sfx::Splash, Sfx::IceCrackWorsen, Sfx::SnowballImpact, Sfx::SnowballThrow}) {
        const floe::SoundEffectData& effect = table.SoundEffectDictionary.at(kind);
        ASSERT_TRUE(effect.AudioClip && !effect.AudioClip->empty());
        AddSource({.outputAudioMixerGroup = mixer.FindGroup("Effects"), .volume = effect.Volume})
            ->PlayOneShot(effect.AudioClip);
    }
    PlayFor(1.0f);
    Rendered r = Finish();
    EXPECT_GT(PeakWindowRms(r), 0.05f) << "the moment is heard";
    EXPECT_LT(r.peak, 1.0f) << "the mix passed full scale";
}

// A tone written to a file long enough to be streamed rather than held whole.
engine::AudioClipPtr StreamedTone(const std::string& name, float seconds, float frequency) {
    const int rate = 44100;
    const fs::path path = kDir / (name + ".wav");
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return nullptr;
    const int frames = static_cast<int>(seconds * rate);
    std::vector<float> data(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        data[2 * static_cast<size_t>(i)] = data[2 * static_cast<size_t>(i) + 1] =
            0.5f * std::sin(2.0f * 3.14159265f * frequency * i / rate);
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    const float saved = engine::AudioClip::streamingThreshold();
    engine::AudioClip::SetStreamingThreshold(seconds / 2);
    engine::AudioClipPtr clip = engine::AudioClip::Load(path.string());
    engine::AudioClip::SetStreamingThreshold(saved);
    return clip;
}

// The quietest 50 ms between `from` and `to` seconds of the rendering.
float QuietestWindowRms(const Rendered& r, float from, float to) {
    const size_t window = static_cast<size_t>(r.rate / 20);
    const size_t end = std::min(r.mono.size(), static_cast<size_t>(to * r.rate));
    float quietest = 1e9f;
    for (size_t start = static_cast<size_t>(from * r.rate); start + window <= end; start += window / 2) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += r.mono[i] * r.mono[i];
        quietest = std::min(quietest, static_cast<float>(std::sqrt(sum / window)));
    }
    return quietest;
}

TEST_F(WaveOutputTest, StreamedMusicPlaysWithoutGapsAcrossBuffersAndItsLoop) {
    // 0.6 s loops twice in the second and a half played, and each pass spans three buffers.
    auto clip = StreamedTone("streamed", 0.6f, kMusicHz);
    ASSERT_TRUE(clip && clip->streamed());
    auto* music = AddSource({.clip = clip, .outputAudioMixerGroup = _mixer.FindGroup("Music"), .loop = true});
    music->Play();
    PlayFor(1.5f);
    EXPECT_TRUE(music->isPlaying());
    Rendered r = Finish();
    EXPECT_GT(ToneAmplitude(r, kMusicHz), 0.2f);
    EXPECT_GT(QuietestWindowRms(r, 0.1f, 1.4f), 0.2f) << "no silence between buffers or at the loop";
}

class LostOutputTest : public WaveOutputTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LostOutputTest, LostOutputIsReopenedAndTheMusicGoesOn) {
    const bool streamed = GetParam();
    auto clip = streamed ? StreamedTone("lost", 0.5f, kMusicHz) : MakeTone("music", 0.25f, kMusicHz);
    ASSERT_TRUE(clip && clip->streamed() == streamed);
    auto* music = AddSource({.clip = clip, .outputAudioMixerGroup = _mixer.FindGroup("Music"), .loop = true});
    music->Play();
    PlayFor(0.1f);
    LogCounter log;

    // The wave writer disconnects its device when a write fails: cap the file size to make one fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit capped = saved;
    capped.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &capped);
    for (int i = 0; i < 200 && _device->isOpen(); ++i)
        PlayFor(0.01f);
    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_FALSE(_device->isOpen()) << "the output was never lost";
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(music->isPlaying()) << "the music keeps time while the output is gone";

    int frames = 0;
    for (; frames < 300 && !_device->isOpen(); ++frames)
        PlayFor(0.01f);
    ASSERT_TRUE(_device->isOpen()) << "not reopened after 3 s";
    EXPECT_LT(frames, 150) << "reopening waits about a second";
    ASSERT_NE(music->nativeSource(), 0u);
    ALint state = 0;
    alGetSourcei(music->nativeSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);

    PlayFor(0.3f);
    EXPECT_EQ(log.warnings(), 1);
    Rendered r = Finish();  // the file the reopened device wrote
    EXPECT_GT(ToneAmplitude(r, kMusicHz), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(HeldAndStreamed, LostOutputTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Streamed" : "Held"; });

// A track whose every stretch differs from every other: a rising sweep, the same in both channels.
struct Sweep {
    std::vector<float> samples;
    engine::AudioClipPtr clip;
};

Sweep StreamedSweep(const std::string& name, float seconds) {
    const int rate = 44100;
    const fs::path path = kDir / (name + ".wav");
    Sweep s;
    const int frames = static_cast<int>(seconds * rate);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double hz = 200 + 1000.0 * i / frames;
        phase += 2 * 3.14159265358979 * hz / rate;
        // Stored as 16-bit: the reference is what the file holds.
        s.samples.push_back(std::round(0.5f * static_cast<float>(std::sin(phase)) * 32767) / 32767);
    }
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return s;
    std::vector<float> stereo;
    for (float v : s.samples)
        stereo.insert(stereo.end(), {v, v});
    sf_writef_float(f, stereo.data(), frames);
    sf_close(f);
    const float saved = engine::AudioClip::streamingThreshold();
    engine::AudioClip::SetStreamingThreshold(seconds / 2);
    s.clip = engine::AudioClip::Load(path.string());
    engine::AudioClip::SetStreamingThreshold(saved);
    return s;
}

// Walks the rendering against the looping track: every sample is the track's next one, scaled by the
// mix, or part of a run of silence (the music waited for its decoder) after which the track goes on
// where it was. Returns how many samples break that: a gap that skips, a click, a stretch heard again.
struct Walk {
    int mismatches = 0;
    int64_t trackFrames = 0;  // of the track heard
    int64_t silentFrames = 0;
    size_t firstMismatch = 0;
};

Walk WalkAgainstTrack(const Rendered& r, const std::vector<float>& track, float untilSeconds) {
    Walk w;
    const size_t end = std::min(r.mono.size(), static_cast<size_t>(untilSeconds * r.rate));
    size_t start = 0;
    while (start < end && std::fabs(r.mono[start]) < 1e-3f)
        ++start;
    // The mix's gain: the first loud stretch against the track's start.
    double num = 0, den = 0;
    for (size_t i = 0; i < 2000 && start + i < end; ++i) {
        num += r.mono[start + i] * track[i];
        den += track[i] * track[i];
    }
    const double gain = den > 0 ? num / den : 0;
    // Silence is a run of quiet samples longer than the sweep ever has: a zero crossing is not.
    constexpr size_t kSilentRun = 32;
    std::vector<bool> silent(end, false);
    for (size_t i = start; i < end;) {
        size_t j = i;
        while (j < end && std::fabs(r.mono[j]) < 1e-3f)
            ++j;
        if (j - i >= kSilentRun)
            std::fill(silent.begin() + static_cast<long>(i), silent.begin() + static_cast<long>(j), true);
        i = j > i ? j : i + 1;
    }
    size_t pos = 0;
    for (size_t i = start; i < end; ++i) {
        if (silent[i]) {
            ++w.silentFrames;
            continue;
        }
        if (std::fabs(r.mono[i] - gain * track[pos]) > 0.01) {
            if (w.mismatches++ == 0) w.firstMismatch = i;
        }
        pos = (pos + 1) % track.size();
        ++w.trackFrames;
    }
    return w;
}

class StreamedMusicTest : public WaveOutputTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        engine::AudioStream::ForceQueuedBuffers(GetParam());
        WaveOutputTest::SetUp();
    }
    void TearDown() override {
        WaveOutputTest::TearDown();
        engine::AudioStream::ForceQueuedBuffers(false);
    }
};

// Three and a half seconds of a 1.1 s track: it loops three times, every stretch decoded is written
// after the last, and the looping buffer goes round past its own length.
TEST_P(StreamedMusicTest, IsTheDecodedTrackWithoutGapOrRepeatAcrossRefillsAndLoops) {
    Sweep track = StreamedSweep("sweep", 1.1f);
    ASSERT_TRUE(track.clip && track.clip->streamed());
    auto* music =
        AddSource({.clip = track.clip, .outputAudioMixerGroup = _mixer.FindGroup("Music"), .loop = true});
    music->Play();
    PlayFor(3.6f);
    ASSERT_TRUE(music->isPlaying());
    ALint type = 0;
    alGetSourcei(music->nativeSource(), AL_SOURCE_TYPE, &type);
    EXPECT_EQ(type, GetParam() ? AL_STREAMING : AL_STATIC) << "queued buffers, or one looping buffer";
    Rendered r = Finish();
    const Walk w = WalkAgainstTrack(r, track.samples, 3.5f);
    EXPECT_GT(w.trackFrames, static_cast<int64_t>(3.2 * r.rate)) << "the track was not heard through";
    EXPECT_EQ(w.silentFrames, 0) << "a gap in the music";
    EXPECT_EQ(w.mismatches, 0) << "first at " << w.firstMismatch / static_cast<double>(r.rate) << " s";
}

// The game stalls for longer than is written ahead: the music falls silent and then goes on from where
// it was; nothing of what was heard sounds again.
TEST_P(StreamedMusicTest, AStallLongerThanWhatIsAheadIsSilenceNotARepeat) {
    Sweep track = StreamedSweep("stall", 2.0f);
    ASSERT_TRUE(track.clip && track.clip->streamed());
    auto* music =
        AddSource({.clip = track.clip, .outputAudioMixerGroup = _mixer.FindGroup("Music"), .loop = true});
    music->Play();
    // Past the looping buffer's length first, so that what lies ahead of the writer was heard before.
    PlayFor(3.4f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    PlayFor(1.0f);
    ASSERT_TRUE(music->isPlaying());
    Rendered r = Finish();
    const Walk w = WalkAgainstTrack(r, track.samples, 6.5f);
    EXPECT_GT(w.silentFrames, static_cast<int64_t>(0.2 * r.rate)) << "the stall was not silent";
    EXPECT_GT(w.trackFrames, static_cast<int64_t>(5.0 * r.rate)) << "the music did not go on";
    EXPECT_EQ(w.mismatches, 0) << "first at " << w.firstMismatch / static_cast<double>(r.rate) << " s";
}

INSTANTIATE_TEST_SUITE_P(BothWays, StreamedMusicTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "QueuedBuffers" : "LoopingBuffer"; });

}  // namespace
}  // namespace floe::test
