#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/integration/GameProcess.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

// The real game's last frame at 540 x 960, offline so the placeholder banner shows without a network
// round trip. A fixed seed and step make each frame the same every time.
struct ShotCase {
    const char* name;
    double seconds;
    bool autoplay;  // the bot plays a new player (gate, tutorial, runs); otherwise a returning player waits
    uint64_t seed;
};

const ShotCase kShots[] = {
    // The loader has handed over and the menu has settled; nobody taps.
    {"main_menu", 6, false, 1},
    // The bot in its first run after the tutorial: the arena, the HUD above the banner.
    {"live_play", 30, true, 1},
    // That seed's first run has just ended: the game-over screen over the arena, with its banner.
    {"game_over", 32.5, true, 10},
};

class Screenshots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(Screenshots, TheLastFrameMatchesItsReference) {
    const ShotCase& shot = GetParam();
    TempDir dir;
    std::vector<std::string> extra{"--offline"};
    if (shot.autoplay)
        extra.push_back("--autoplay");
    else
        WriteSaveFile(dir.path() / "data", ReturningPlayer());
    GameSession session = RunGameSession(dir.path(), shot.seconds, shot.seed, extra);
    ASSERT_EQ(session.process.status, 0) << session.process.output;
    ASSERT_EQ(session.report["errors"], 0) << session.process.output;

    ImageCompareOptions tolerance;
    tolerance.channelTolerance = 24;
    tolerance.maxDifferingFraction = 0.01;
    const ImageCompareResult result = CompareToReference(
        session.screenshot().string(), std::string("integration/") + shot.name + "_540x960", tolerance);
    EXPECT_TRUE(result.match) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Game, Screenshots, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace floe::test
