#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/render/BakedArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteArt.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/GameScene.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using Decodes = std::map<std::string, int>;

Decodes DecodesOf(const engine::BakedArt& art) {
    Decodes times;
    for (const auto& [name, entry] : art.entries())
        times[name] = art.TimesDecoded(name);
    return times;
}

struct FirstFrameCase {
    const char* name;
    bool returning;  // a save with the gate answered; otherwise a first visit
    UIType firstScreen;
    int width = 540;
    int height = 960;
    int takenAsMade = 0;  // at least this many pictures reach their raster as they were made ahead
};

const FirstFrameCase kCases[] = {
    {"returning_player", true, UIType::MainMenu},
    {"first_visit", false, UIType::Privacy},
    // The view the largest levels are drawn at: the arena's pictures are asked for at those very sizes.
    {"returning_player_1080x1920", true, UIType::MainMenu, 1080, 1920, 20},
};

class FirstFrameArt : public ::testing::TestWithParam<FirstFrameCase> {
  protected:
    void TearDown() override {
        engine::SpriteArt::UseSvg();
        engine::Sprite::ReleaseUnused();
    }
};

// Drawn from the baked art, as the browser draws: the pictures of the game scene's first frame are
// decoded while the logo shows, that frame reads them without decoding any picture itself, and what
// was held for it is let go once it is drawn.
TEST_P(FirstFrameArt, IsDecodedBehindTheLogoAndReadOnceByTheFirstFrame) {
    const FirstFrameCase& c = GetParam();
    ASSERT_TRUE(engine::SpriteArt::UseBaked(engine::Application::assetsPath() + "/art-baked"));
    const std::shared_ptr<const engine::BakedArt> art = engine::SpriteArt::baked();
    ASSERT_TRUE(art);
    TempDir dir;
    if (c.returning) WriteSaveFile(dir.path(), ReturningPlayer());
    InProcessGame game(dir.path(), {.width = c.width, .height = c.height, .throughLoader = true});
    ASSERT_EQ(game.error(), "");
    game.renderer().SetDrawEnabled(true);
    // The switch comes at the end of the frame the logo's time runs out in.
    for (int frame = 0; !UIController::Instance(); ++frame) {
        ASSERT_LT(frame, 600) << "the game scene never came";
        game.Tick();
    }
    const Decodes beforeFirstFrame = DecodesOf(*art);
    for (const std::string& name : GameSceneFirstFrameArt())
        EXPECT_EQ(beforeFirstFrame.at(name), 1) << name << " was not decoded ahead, or more than once";
    EXPECT_GT(art->warmBytes(), 30u << 20) << "the floe's picture is not held for the first frame";

    game.Tick();
    EXPECT_EQ(UIController::Instance()->ActiveUI(), c.firstScreen);
    for (const auto& [name, times] : DecodesOf(*art))
        EXPECT_EQ(times, beforeFirstFrame.at(name)) << "the first frame decoded " << name;
    EXPECT_GE(art->picturesTakenAsMade(), c.takenAsMade)
        << "pictures made ahead at sizes the frame did not ask";

    game.Tick();
    EXPECT_EQ(art->warmBytes(), 0u) << "pictures decoded ahead are still held after the first frame";
}

INSTANTIATE_TEST_SUITE_P(Game, FirstFrameArt, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace floe::test
