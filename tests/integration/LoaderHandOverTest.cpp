#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "game/play/game_flow/LoadSceneController.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Picture FrameOf(InProcessGame& game) {
    return Picture(game.ReadFrame(), &SDL_FreeSurface);
}

struct HandOverCase {
    const char* name;
    bool returning;  // a save with the gate answered; otherwise a first visit
    UIType firstScreen;
};

const HandOverCase kCases[] = {
    {"returning_player", true, UIType::MainMenu},
    {"first_visit", false, UIType::Privacy},
};

class LoaderHandOver : public ::testing::TestWithParam<HandOverCase> {};

// The logo holds for its minimum time counted from the loader's first frame, and not a frame more: the
// frame in which that time runs out still shows the logo, the next one shows the game's first screen.
TEST_P(LoaderHandOver, TheFirstScreenIsDrawnInTheFrameAfterTheMinimumTime) {
    const HandOverCase& c = GetParam();
    TempDir dir;
    if (c.returning) WriteSaveFile(dir.path(), ReturningPlayer());
    InProcessGame game(dir.path(), {.throughLoader = true});
    ASSERT_EQ(game.error(), "");
    game.renderer().SetDrawEnabled(true);
    // The constructor ran the loader's first frame; its minimum time counts from there, with the slack
    // that timed waits allow for float steps.
    const double first = engine::Time::time();
    const float minimum = LoadSceneController::Def{}.minimumDisplaySeconds;
    auto timeUp = [&] { return engine::Time::time() + 1e-5 >= first + minimum; };

    Picture logo(nullptr, &SDL_FreeSurface);
    for (int frame = 0; !timeUp(); ++frame) {
        ASSERT_LT(frame, 600) << "the minimum time never ran out";
        game.Tick();
        if (timeUp()) break;
        ASSERT_EQ(UIController::Instance(), nullptr)
            << "the game scene came " << first + minimum - engine::Time::time() << " s before the minimum";
        // Long after the fade: the logo as it stands until the switch.
        if (!logo && engine::Time::time() - first > 2) logo = FrameOf(game);
    }
    ASSERT_TRUE(logo);
    Picture last = FrameOf(game);
    EXPECT_TRUE(CompareImages(last.get(), logo.get()).match) << "the frame the time ran out in left the logo";

    game.Tick();
    ASSERT_NE(UIController::Instance(), nullptr) << "the game scene came a frame late or more";
    EXPECT_EQ(UIController::Instance()->ActiveUI(), c.firstScreen);
    Picture shown = FrameOf(game);
    const ImageCompareResult againstLogo = CompareImages(shown.get(), logo.get());
    EXPECT_GT(againstLogo.differingFraction, 0.3) << "the first screen is not what this frame drew";
}

INSTANTIATE_TEST_SUITE_P(Game, LoaderHandOver, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace floe::test
