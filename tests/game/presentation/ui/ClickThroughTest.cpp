/*
 * Walks through the menus by mouse and checks the stack of open screens after each click, then
 * checks that a held press animates on the pause screen. Stack() lists the screens from the bottom
 * up, and RunFor gives each change of screen time to finish before the next click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "tests/game/presentation/ui/ScreensFixture.h"
#include "tests/support/SdlEvents.h"

namespace {

using floe::UIType;
using Entries = std::vector<UIType>;
constexpr UIType D = UIType::Display;

class ClickThroughTest : public floe::test::ScreensFixture {};

// A player's round of the menus with the mouse, through the event system, as the bot plays it.
TEST_F(ClickThroughTest, ThePlayerClicksThroughTheMenusWithoutARefusedTransition) {
    Build();
    struct Step {
        const char* button;
        Entries stack;
        const char* showing;
    };
    // The rows form one walk: each starts from the stack the row above left, so they cannot be
    // reordered. Home drops both Game and Pause at once.
    const Step steps[] = {
        {"Play Button", {D, UIType::Game}, "Pause Button"},
        {"Pause Button", {D, UIType::Game, UIType::Pause}, "Resume Button"},
        {"Resume Button", {D, UIType::Game}, "Throw Button"},
        {"Pause Button", {D, UIType::Game, UIType::Pause}, "Home Button"},
        {"Home Button", {D, UIType::MainMenu}, "Play Button"},
        {"Options Button", {D, UIType::Options}, "Music Slider"},
        {"Back Button", {D, UIType::MainMenu}, "Credits Button"},
        {"Credits Button", {D, UIType::Credits}, "Credits Back Button"},
        {"Credits Back Button", {D, UIType::MainMenu}, "Play Button"},
    };
    RunFor(0.3f);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        ClickOn(s.button);
        // The stack has changed by the end of the click, but the new screen needs the 0.3 seconds
        // below to arrive.
        EXPECT_EQ(Stack(), s.stack);
        RunFor(0.3f);
        EXPECT_TRUE(OnScreen(s.showing));
    }
    EXPECT_EQ(CountInLog(floe::UIController::kDisplayNotImplemented), 0);
    EXPECT_EQ(CountInLog(floe::UIController::kHideNotImplemented), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// A press makes the touch ripple grow from the finger, also on the pause screen with play frozen.
TEST_F(ClickThroughTest, APressRipplesTheButtonEvenWhilePaused) {
    Build();
    ui().DisplayUIGame();
    ui().DisplayUIPause();
    RunFor(0.3f);
    engine::SceneObject* ripple = Find("Home Button Ripple");
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->transform().localScale().x, 0);
    const engine::Vector2 at = ScreenCentre("Home Button");
    // The button is never released here, so the ripple is measured while the press is still held.
    floe::test::PushMouseButton(true, at);
    Tick();
    RunFor(0.2f);
    EXPECT_GT(ripple->transform().localScale().x, 0.2f);
}

}  // namespace
