// The generated sound bank as the build leaves it: every clip the audio data asset names is there,
// decodes, and is of a sensible length and loudness, without clicks at its edges; music loops cleanly.

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/BuildInfo.h"
#include "game/kit/types/GameEnums.h"
#include "tests/support/AudioTestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

// An empty mono means that the file could not be opened or held no frames. The rate is then
// possibly 0, which seconds() guards against.
struct Decoded {
    std::vector<float> mono;  // channels averaged
    int rate = 0;
    int channels = 0;
    float peak = 0;  // over every channel
    double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0; }
};

// Reads the whole file as interleaved floats, one value per channel in each frame, and folds every
// frame to its average.
Decoded Decode(const fs::path& path) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return d;
    std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
    // The count really read may be lower than the header's, so mono is sized by it and the unread
    // rest is left out.
    sf_count_t got = sf_readf_float(f, frames.data(), info.frames);
    sf_close(f);
    d.rate = info.samplerate;
    d.channels = info.channels;
    d.mono.resize(static_cast<size_t>(got));
    for (size_t i = 0; i < d.mono.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) {
            float v = frames[i * info.channels + c];
            // The peak is taken before averaging, which can hide loud channels: 0.9 on the left
            // and -0.9 on the right average to 0, yet the peak is 0.9.
            d.peak = std::max(d.peak, std::abs(v));
            sum += v;
        }
        d.mono[i] = sum / info.channels;
    }
    return d;
}

// Full scale, 1.0, gives 0 dB and 0.5 gives about -6. The floor of 1e-9 makes silence -180 dB
// instead of the logarithm of zero.
double Dbfs(float amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9f));
}

class SoundBankTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(fs::path(engine::build::kAssetsDir) / "data" / "audio.json");
        // A fatal failure in SetUp stops the test body from running on an empty table.
        ASSERT_TRUE(in) << "assets/data/audio.json is not next to the build";
        _table = nlohmann::json::parse(in);
    }
    // Checks one entry's fields and returns its decoded clip.
    Decoded CheckEntry(const nlohmann::json& entry) {
        EXPECT_TRUE(entry.is_object());
        for (const char* key : {"clip", "volume", "pitchMin", "pitchMax"})
            EXPECT_TRUE(entry.contains(key)) << key;
        // With the four keys checked above, a size of four also rules out misspelt or surplus
        // ones.
        EXPECT_EQ(entry.size(), 4u) << entry.dump();
        // A missing number falls back to -1, which fails the range checks below instead of
        // throwing.
        const double volume = entry.value("volume", -1.0);
        const double pitchMin = entry.value("pitchMin", -1.0);
        const double pitchMax = entry.value("pitchMax", -1.0);
        EXPECT_GT(volume, 0.0);
        EXPECT_LE(volume, 1.0);
        EXPECT_GE(pitchMin, 0.5);
        EXPECT_LE(pitchMin, pitchMax);
        EXPECT_LE(pitchMax, 2.0);
        const fs::path clip = fs::path(engine::build::kAssetsDir) / entry.value("clip", "");
        EXPECT_TRUE(fs::is_regular_file(clip)) << clip;
        // The clip must load through the engine's own loader too, since Decode uses libsndfile
        // directly and would not show that the game can play it.
        EXPECT_FALSE(engine::AudioClip::Load(clip.string())->empty()) << clip;
        return Decode(clip);
    }
    nlohmann::json _table;
};

TEST_F(SoundBankTest, EveryEffectIsThereShortLoudAndCleanAtItsEdges) {
    ASSERT_TRUE(_table.contains("SoundEffects"));
    const auto& effects = _table["SoundEffects"];
    // An equal count, together with the lookup of each name below, means there are no entries
    // beyond the enum's.
    EXPECT_EQ(effects.size(), static_cast<size_t>(kSoundEffectCount));
    for (int i = 0; i < kSoundEffectCount; ++i) {
        const std::string name(ToString(static_cast<SoundEffectType>(i)));
        SCOPED_TRACE(name);
        ASSERT_TRUE(effects.contains(name));
        Decoded d = CheckEntry(effects[name]);
        ASSERT_FALSE(d.mono.empty());
        EXPECT_GE(d.seconds(), 0.02);
        EXPECT_LE(d.seconds(), 3.0);
        // In amplitude the peak must lie between about 0.50 and 0.98.
        EXPECT_LT(Dbfs(d.peak), -0.2) << "too close to clipping";
        EXPECT_GT(Dbfs(d.peak), -6.0) << "too quiet";
        // A click is a jump at an edge: the sound rises from silence and has died away at its end.
        for (size_t k = 0; k < 8; ++k)
            EXPECT_LT(std::abs(d.mono[k]), 0.05f) << "start, sample " << k;
        // One millisecond of samples, 44 at a rate of 44100. The limit here is stricter than at
        // the start, where a sharp attack may rise quickly.
        const size_t edge = static_cast<size_t>(d.rate / 1000);
        for (size_t k = 0; k < edge; ++k)
            EXPECT_LT(std::abs(d.mono[d.mono.size() - 1 - k]), 0.02f) << "end, sample " << k;
    }
}

TEST_F(SoundBankTest, BothMusicTracksAreMinuteLongQuieterLoops) {
    ASSERT_TRUE(_table.contains("BackgroundMusic"));
    const auto& music = _table["BackgroundMusic"];
    EXPECT_EQ(music.size(), 2u);
    std::vector<double> lengths;
    for (auto type : {BackgroundMusicType::BackgroundMusic1, BackgroundMusicType::BackgroundMusic2}) {
        const std::string name(ToString(type));
        SCOPED_TRACE(name);
        ASSERT_TRUE(music.contains(name));
        Decoded d = CheckEntry(music[name]);
        // Stops here on a missing or tiny clip, because the seam check below uses the first and
        // last samples and divides by the size less one.
        ASSERT_GT(d.mono.size(), 1000u);
        EXPECT_EQ(d.channels, 2);
        EXPECT_GE(d.seconds(), 60.0);
        EXPECT_LE(d.seconds(), 120.0);
        EXPECT_LT(Dbfs(d.peak), -1.5) << "music sits below the effects";
        EXPECT_GT(Dbfs(d.peak), -12.0);
        // Looping: the step from the last sample back to the first is no bigger than the music's own.
        double steps = 0;
        for (size_t k = 1; k < d.mono.size(); ++k)
            steps += std::abs(d.mono[k] - d.mono[k - 1]);
        // The average change between neighbouring samples sets the scale, so the limit follows the
        // track: at a mean step of 0.01 the jump at the seam may be up to 0.06.
        const double meanStep = steps / static_cast<double>(d.mono.size() - 1);
        EXPECT_LT(std::abs(d.mono.back() - d.mono.front()), 6 * meanStep) << "a seam where the loop joins";
        lengths.push_back(d.seconds());
    }
    ASSERT_EQ(lengths.size(), 2u);
    // Lengths are a cheap way to tell the tracks apart, so two different tracks of exactly equal
    // length would fail as well.
    EXPECT_NE(lengths[0], lengths[1]) << "two tracks, not one twice";
}

}  // namespace
}  // namespace floe::test
