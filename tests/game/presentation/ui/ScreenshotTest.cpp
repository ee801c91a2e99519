/*
 * Draws each screen at two sizes and compares the picture with a stored reference image. Every
 * entry of kScreens names a screen, picks the options layout and holds a function that brings the
 * screen up. The parameterised test builds the fixture, sets fixed values, calls that function,
 * lets half a second pass and compares what Draw returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "engine/ui/Text.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIInfo.h"
#include "tests/game/presentation/ui/ScreensFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using floe::ScreensReferences;
using floe::UIController;
using Layout = floe::UIOptions::UIOptionsType;

// Each screen as a player meets it, over a little of the world, after its animation has settled.
struct ScreenCase {
    // Goes into both the reference image's name and the test's name, so it must be unique and hold
    // only letters, digits and underscores, as googletest requires of test names.
    const char* name;
    Layout layout;
    std::function<void(UIController&, const ScreensReferences&, floe::SaveGameData&)> show;
};

const ScreenCase kScreens[] = {
    {"main_menu", Layout::Default, [](UIController&, const ScreensReferences&, floe::SaveGameData&) {}},
    {"game_hud", Layout::Default,
     [](UIController& ui, const ScreensReferences&, floe::SaveGameData&) { ui.DisplayUIGame(); }},
    {"pause", Layout::Default,
     [](UIController& ui, const ScreensReferences&, floe::SaveGameData&) {
         ui.DisplayUIGame();
         ui.DisplayUIPause();
     }},
    {"game_over", Layout::Default,
     [](UIController& ui, const ScreensReferences& r, floe::SaveGameData& save) {
         ui.DisplayUIGame();
         // Score and death text are set between the two displays, so they are in place when the
         // game-over screen opens.
         save.Score = 17;
         r.deathText->SetText("Splash! You fell off the ice!");
         ui.DisplayUIGameOver();
     }},
    {"options", Layout::Default,
     [](UIController& ui, const ScreensReferences& r, floe::SaveGameData& save) {
         save.BackgroundMusicVolume = 0.8f;
         save.SoundEffectsVolume = 0.45f;
         save.TutorialEnabled = false;
         // Called after the save's fields were changed directly, so that the options controls are
         // refreshed from the new values before the screen is shown.
         r.options->UpdateGameUI();
         ui.DisplayUIOptions();
     }},
    {"options_image", Layout::Image,
     [](UIController& ui, const ScreensReferences& r, floe::SaveGameData& save) {
         save.SoundEffectsEnabled = false;
         r.options->UpdateGameUI();
         ui.DisplayUIOptions();
     }},
    {"controls", Layout::Default,
     [](UIController& ui, const ScreensReferences&, floe::SaveGameData&) {
         ui.DisplayUIOptions();
         ui.DisplayUIControls();
     }},
    {"credits", Layout::Default,
     [](UIController& ui, const ScreensReferences&, floe::SaveGameData&) { ui.DisplayUICredits(); }},
    {"confirm_quit", Layout::Default,
     [](UIController&, const ScreensReferences& r, floe::SaveGameData&) { r.confirm->QuitApplication(); }},
    {"confirm_reward", Layout::Default,
     [](UIController&, const ScreensReferences& r, floe::SaveGameData&) {
         r.confirm->RewardBasedVideoAdCurrency();
     }},
    {"info_purchase", Layout::Default,
     [](UIController& ui, const ScreensReferences& r, floe::SaveGameData&) {
         ui.DisplayUIMainMenu();
         r.info->FailedShopItemPurchase();
     }},
};

// The parameter pairs a screen with a width in pixels; eleven screens at two widths make 22 tests.
class ScreenshotTest : public floe::test::ScreensFixture,
                       public ::testing::WithParamInterface<std::tuple<ScreenCase, int>> {};

TEST_P(ScreenshotTest, MatchesItsReferenceImage) {
    const auto& [screen, width] = GetParam();
    // Multiplying before dividing keeps the integer result exact: 540 * 16 / 9 is 960 and 1080 *
    // 16 / 9 is 1920. Computing 16 / 9 first would give 1.
    const int height = width * 16 / 9;
    floe::ScreensDef def;
    def.optionsLayout = screen.layout;
    Build(def, width, height);
    // Fixed numbers, set before the screen is shown, so that a picture with the best score or the
    // coins in it comes out the same on each run.
    _save->SaveGameData().HighScore = 42;
    _game->SetCoin(1250, 0);
    screen.show(ui(), _refs, _save->SaveGameData());
    RunFor(0.5f);

    SDL_Surface* picture = Draw();
    ASSERT_TRUE(picture);
    // For the pause screen at width 540 this gives "screens/pause_540x960".
    const std::string name =
        "screens/" + std::string(screen.name) + "_" + std::to_string(width) + "x" + std::to_string(height);
    floe::test::ImageCompareOptions tolerance;
    tolerance.channelTolerance = 24;
    // A fraction, not a percentage: 0.01 of a 540x960 picture is 5,184 of its 518,400 pixels.
    tolerance.maxDifferingFraction = 0.01;
    const floe::test::ImageCompareResult result = floe::test::CompareToReference(picture, name, tolerance);
    // The test has to free the surface it got from Draw, and does so before the check, once the
    // comparison has read it.
    SDL_FreeSurface(picture);
    EXPECT_TRUE(result.match) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Values(540, 1080)),
                         [](const auto& info) {
                             // Gives names such as "pause_540"; the width is needed because each
                             // screen appears twice and googletest rejects duplicate names.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
