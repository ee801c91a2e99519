#include "engine/platform/RendererProbeCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::RendererProbeCache;

constexpr int64_t kNow = 1'800'000'000;

// Warnings logged while it lives.
class LoggedWarnings {
  public:
    LoggedWarnings()
        : _id(engine::Log::Subscribe([this](const engine::LogEvent& e) {
              if (e.kind == engine::LogKind::Warning) lines.push_back(std::string(e.message));
          })) {}
    ~LoggedWarnings() { engine::Log::Unsubscribe(_id); }
    std::vector<std::string> lines;

  private:
    int _id;
};

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// What was remembered is trusted only for the same video driver, within the week, from a whole file,
// whichever way the probe found OpenGL.
TEST(RendererProbeCacheTest, RemembersTheFindingForItsDriverForAWeek) {
    TempDir dir;
    const std::string file = dir.str() + "/RendererProbe.json";
    EXPECT_EQ(RendererProbeCache::RecallSoftwareGl(file, "x11", kNow), std::nullopt)
        << "nothing remembered yet";
    EXPECT_EQ(RendererProbeCache::RecallSoftwareGl("", "x11", kNow), std::nullopt) << "no file given";
    struct Case {
        const char* what;
        std::string driver;
        int64_t now;
        bool remembered;
    };
    const Case cases[] = {
        {"the same launch", "x11", kNow, true},
        {"six days on", "x11", kNow + 6 * 24 * 3600, true},
        {"over a week on: probe again", "x11", kNow + RendererProbeCache::kMaxAgeSeconds + 1, false},
        {"another video driver", "wayland", kNow, false},
        {"the clock set back before the probe", "x11", kNow - 60, false},
    };
    for (const bool softwareGl : {true, false}) {
        ASSERT_TRUE(RendererProbeCache::Remember(file, "x11", softwareGl, kNow));
        for (const Case& k : cases)
            EXPECT_EQ(RendererProbeCache::RecallSoftwareGl(file, k.driver, k.now),
                      k.remembered ? std::optional<bool>(softwareGl) : std::nullopt)
                << k.what << (softwareGl ? ", software GL" : ", usable GL");
    }
}

// A damaged or strange file means probing again, with a line in the log, never a crash.
TEST(RendererProbeCacheTest, DamagedFilesAreLoggedAndProbedAgain) {
    TempDir dir;
    const std::string file = dir.str() + "/RendererProbe.json";
    const char* damaged[] = {
        "",
        "{",
        "not json at all",
        "[1, 2, 3]",
        "{\"videoDriver\": \"x11\", \"softwareGl\": true}",
        "{\"videoDriver\": 7, \"softwareGl\": true, \"probedAt\": 1800000000}",
        "{\"videoDriver\": \"x11\", \"softwareGl\": \"yes\", \"probedAt\": 1800000000}",
        "{\"videoDriver\": \"x11\", \"softwareGl\": true, \"probedAt\": \"yesterday\"}",
        "{\"videoDriver\": \"x11\", \"softwareGl\": true, \"probedAt\": 1.5e300}",
        "\xff\xfe\x00\x01 binary",
    };
    for (const char* text : damaged) {
        WriteFile(file, text);
        LoggedWarnings warnings;
        EXPECT_EQ(RendererProbeCache::RecallSoftwareGl(file, "x11", kNow), std::nullopt) << text;
        ASSERT_EQ(warnings.lines.size(), 1u) << text;
        EXPECT_NE(warnings.lines[0].find("probing again"), std::string::npos) << warnings.lines[0];
    }
    // A file of the earlier kind, written only for software GL, still reads.
    WriteFile(file, "{\"videoDriver\": \"x11\", \"softwareGl\": true, \"probedAt\": 1800000000}");
    EXPECT_EQ(RendererProbeCache::RecallSoftwareGl(file, "x11", kNow), true);
    // And a damaged file is replaced by the next finding.
    WriteFile(file, "{");
    ASSERT_TRUE(RendererProbeCache::Remember(file, "x11", true, kNow));
    EXPECT_EQ(RendererProbeCache::RecallSoftwareGl(file, "x11", kNow), true);
}

// A folder that cannot take the file costs a log line; the finding is simply not kept.
TEST(RendererProbeCacheTest, UnwritableFolderIsLoggedNotFatal) {
    TempDir dir;
    // A file where the folder should be: no write can succeed, whoever runs the test.
    WriteFile(dir.str() + "/not-a-folder", "x");
    const std::string file = dir.str() + "/not-a-folder/RendererProbe.json";
    LoggedWarnings warnings;
    EXPECT_FALSE(RendererProbeCache::Remember(file, "x11", true, kNow));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("could not be written"), std::string::npos) << warnings.lines[0];
    EXPECT_EQ(RendererProbeCache::RecallSoftwareGl(file, "x11", kNow), std::nullopt);
}

}  // namespace
}  // namespace floe::test
