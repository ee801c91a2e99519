#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/BakedArt.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteArt.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
constexpr const char* kFile = "FirstFrameRasters.json";

// One launch of a returning player through the loader, to the frame after the game's first.
struct Launch {
    size_t loaderRasters = 0;      // rasters made before the game scene's first frame
    size_t firstFrameRasters = 0;  // rasters that frame made itself
    size_t warmBytesAfter = 0;     // pictures decoded ahead still held a frame after it
    int warnings = 0;
    int errors = 0;
    Picture firstFrame{nullptr, &SDL_FreeSurface};
};

Launch LaunchOnce(const std::filesystem::path& dir, int width = 540, int height = 960,
                  size_t cacheBudget = 0) {
    Launch launch;
    int warnings = 0;
    const int listener = engine::Log::Subscribe([&warnings](const engine::LogEvent& e) {
        if (e.kind == engine::LogKind::Warning) ++warnings;
    });
    engine::Log::ResetCounters();
    {
        InProcessGame game(dir, {.width = width, .height = height, .throughLoader = true});
        EXPECT_EQ(game.error(), "");
        game.renderer().SetDrawEnabled(true);
        if (cacheBudget > 0) game.renderer().device().SetCacheBudget(cacheBudget);
        for (int frame = 0; !UIController::Instance() && frame < 600; ++frame)
            game.Tick();
        EXPECT_NE(UIController::Instance(), nullptr) << "the game scene never came";
        engine::RenderDevice& device = game.renderer().device();
        launch.loaderRasters = device.rasterisations();
        game.Tick();
        launch.firstFrameRasters = device.rasterisations() - launch.loaderRasters;
        launch.firstFrame = Picture(game.ReadFrame(), &SDL_FreeSurface);
        EXPECT_EQ(UIController::Instance()->ActiveUI(), UIType::MainMenu);
        game.Tick();
        if (const auto baked = engine::SpriteArt::baked()) launch.warmBytesAfter = baked->warmBytes();
    }
    engine::Log::Unsubscribe(listener);
    launch.warnings = warnings;
    launch.errors = engine::Log::ErrorCount();
    return launch;
}

struct ArtSource {
    const char* name;
    bool baked;  // the browser's pictures; otherwise the desktop's SVG files
};

class FirstFrameRasters : public ::testing::TestWithParam<ArtSource> {
  protected:
    void SetUp() override {
        if (GetParam().baked) {
            ASSERT_TRUE(engine::SpriteArt::UseBaked(engine::Application::assetsPath() + "/art-baked"));
        }
    }
    void TearDown() override {
        engine::SpriteArt::UseSvg();
        engine::Sprite::ReleaseUnused();
    }
};

// What the first frame drew is remembered; the next launch makes all of it behind the logo, so its
// first frame rasterises nothing, draws the same picture, and nothing made ahead is held after it.
TEST_P(FirstFrameRasters, AreMadeBehindTheLogoOnTheNextLaunchAndTheFirstFrameMakesNone) {
    TempDir dir;
    WriteSaveFile(dir.path(), ReturningPlayer());
    const Launch first = LaunchOnce(dir.path());
    ASSERT_TRUE(std::filesystem::exists(dir.path() / kFile))
        << "the first frame's rasters were not remembered";
    EXPECT_GT(first.firstFrameRasters, 20u) << "a first launch makes the first frame's rasters in it";

    const Launch next = LaunchOnce(dir.path());
    EXPECT_EQ(next.firstFrameRasters, 0u) << "the first frame made rasters the loader should have made";
    EXPECT_GE(next.loaderRasters, first.loaderRasters + first.firstFrameRasters)
        << "the loader did not make the first frame's rasters";
    EXPECT_EQ(next.warmBytesAfter, 0u) << "pictures decoded for the rasters are still held";
    EXPECT_EQ(next.warnings, 0);
    EXPECT_EQ(next.errors, 0);
    ASSERT_TRUE(first.firstFrame && next.firstFrame);
    const ImageCompareResult same = CompareImages(next.firstFrame.get(), first.firstFrame.get());
    EXPECT_EQ(same.differingFraction, 0.0) << "the rasters made ahead are not those the frame draws";
}

INSTANTIATE_TEST_SUITE_P(Game, FirstFrameRasters,
                         ::testing::Values(ArtSource{"baked", true}, ArtSource{"svg", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each view size has its own sizes: a launch at a view not seen yet makes its rasters in its first frame
// and adds that view; the one seen before is still made ahead when it comes back.
TEST(FirstFrameRastersViews, AreRememberedPerViewSize) {
    TempDir dir;
    WriteSaveFile(dir.path(), ReturningPlayer());
    (void)LaunchOnce(dir.path(), 540, 960);
    const Launch other = LaunchOnce(dir.path(), 720, 1280);
    EXPECT_GT(other.firstFrameRasters, 20u) << "rasters of another view were made for this one";
    const Launch back = LaunchOnce(dir.path(), 540, 960);
    EXPECT_EQ(back.firstFrameRasters, 0u) << "the first view's sizes were lost";
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.path() / kFile), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    ASSERT_EQ(doc["views"].size(), 2u);
    const std::set<std::string> views = {doc["views"][0]["view"], doc["views"][1]["view"]};
    EXPECT_EQ(views, (std::set<std::string>{"540x960", "720x1280"}));
}

// A cache over its budget lets go of rasters a frame did not draw: those made ahead are kept through
// every loader frame all the same, until the first frame has drawn them.
TEST(FirstFrameRastersViews, OutlastTheLoaderOverTheCacheBudget) {
    TempDir dir;
    WriteSaveFile(dir.path(), ReturningPlayer());
    constexpr size_t kTinyBudget = 1;
    (void)LaunchOnce(dir.path(), 540, 960, kTinyBudget);
    const Launch next = LaunchOnce(dir.path(), 540, 960, kTinyBudget);
    EXPECT_EQ(next.firstFrameRasters, 0u) << "rasters made ahead were let go before the first frame";
}

struct DamagedCase {
    const char* name;
    std::string text;
    bool warned;  // a line says the file was left out (another version's is just not used)
};

std::string WithRaster(const std::string& version, const std::string& raster) {
    return R"({"format":1,"version":")" + version + R"(","views":[{"view":"540x960","rasters":[)" + raster +
           "]}]}";
}

const std::string kPivot = R"("pixelsPerUnit":100,"pivot":[0.5,0.5])";
const DamagedCase kDamaged[] = {
    {"not_json", "{\"format\":1,\"views\":[", true},
    {"not_an_object", "[1,2,3]", true},
    {"other_format", R"({"format":7,"views":[]})", true},
    {"other_version", WithRaster("0.0.0-old", R"({"art":"world/floe.svg","scale":0.5,)" + kPivot + "}"),
     false},
    {"path_out_of_the_art",
     WithRaster("@V", R"({"art":"../../data/settings.json.svg","scale":1,)" + kPivot + "}"), true},
    {"absolute_path", WithRaster("@V", R"({"art":"/etc/passwd.svg","scale":1,)" + kPivot + "}"), true},
    {"no_such_drawing", WithRaster("@V", R"({"art":"world/nothing.svg","scale":1,)" + kPivot + "}"), true},
    {"scale_below_zero", WithRaster("@V", R"({"art":"world/floe.svg","scale":-2,)" + kPivot + "}"), true},
    {"scale_not_a_number", WithRaster("@V", R"({"art":"world/floe.svg","scale":"big",)" + kPivot + "}"),
     true},
    {"rasters_not_a_list", R"({"format":1,"version":"@V","views":[{"view":"540x960","rasters":7}]})", true},
};

class FirstFrameRastersFile : public ::testing::TestWithParam<DamagedCase> {};

// A file that is damaged, from another version, or names what is not the game's art is left out: the
// first frame makes its rasters as on a first launch, and the file is written anew.
TEST_P(FirstFrameRastersFile, ThatCannotBeTrustedIsLeftOutAndWrittenAnew) {
    const DamagedCase& c = GetParam();
    TempDir dir;
    WriteSaveFile(dir.path(), ReturningPlayer());
    std::string text = c.text;  // @V stands for this build's version
    for (size_t at; (at = text.find("@V")) != std::string::npos;)
        text.replace(at, 2, engine::Application::version());
    WriteFile(dir.path() / kFile, text);
    const Launch launch = LaunchOnce(dir.path());
    EXPECT_GT(launch.firstFrameRasters, 20u) << "rasters were made from an untrusted file";
    EXPECT_EQ(launch.errors, 0);
    EXPECT_EQ(launch.warnings > 0, c.warned);
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.path() / kFile), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << "the file was not written anew";
    EXPECT_EQ(doc["version"], engine::Application::version());
    ASSERT_EQ(doc["views"].size(), 1u);
    EXPECT_GT(doc["views"][0]["rasters"].size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Game, FirstFrameRastersFile, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace floe::test
