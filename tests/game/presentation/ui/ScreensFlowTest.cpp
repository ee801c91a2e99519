/*
 * Plays through the screens as a game would and checks the counters, the saved scores, pausing and
 * the button names. Tests move between screens through ui() or by clicking, change values through
 * the game controller or the save in memory, and then compare labels, the time scale and the save
 * file on disk. Tests that loop over cases rebuild the whole fixture for each case, so no score or
 * stack is carried from one to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/UIGame.h"
#include "game/presentation/ui/UIGameOver.h"
#include "game/presentation/ui/UIMainMenu.h"
#include "game/presentation/ui/UIPause.h"
#include "game/presentation/ui/UIViewCoin.h"
#include "game/presentation/ui/UIViewScore.h"
#include "tests/game/presentation/ui/ScreensFixture.h"

namespace {

using floe::UIType;

class ScreensFlowTest : public floe::test::ScreensFixture {
  protected:
    // Reads the file anew on each call, so a check sees what was really written and not the save
    // held in memory. A file that cannot be parsed gives a default SaveGameData, which shows up as
    // wrong values in the checks, not as a crash.
    floe::SaveGameData OnDisk() const {
        auto data = floe::SaveGameData::FromJson(floe::test::ReadFile(_dir.path() / "GameData.dat"), nullptr);
        return data ? *data : floe::SaveGameData{};
    }
    // One run from the HUD to the game-over screen with this score.
    void PlayRun(int32_t score) {
        ui().DisplayUIGame();
        _game->SetScore(score, 0);
        ui().DisplayUIGameOver();
    }
};

// The coin and the score counters count the same way; the game controller tells them when to.
struct CounterCase {
    const char* name;
    // add starts a count on the game controller; label and shown then read the result from the
    // view, once as the displayed text and once as a plain number.
    std::function<void(floe::GameController&, int32_t amount, float duration)> add;
    std::function<engine::Text*(const floe::ScreensReferences&)> label;
    std::function<int32_t(const floe::ScreensReferences&)> shown;
};
const CounterCase kCounters[] = {
    {"coins", [](floe::GameController& g, int32_t a, float d) { g.AddCoin(a, d); },
     [](const floe::ScreensReferences& r) { return r.coinText; },
     [](const floe::ScreensReferences& r) { return r.coinView->CoinAmount(); }},
    {"score", [](floe::GameController& g, int32_t a, float d) { g.AddScore(a, d); },
     [](const floe::ScreensReferences& r) { return r.scoreView->CounterText(); },
     [](const floe::ScreensReferences& r) { return r.scoreView->ScoreAmount(); }},
};

TEST_F(ScreensFlowTest, CountersCountUpTruncatingAndLandExactly) {
    for (const CounterCase& c : kCounters) {
        SCOPED_TRACE(c.name);
        // googletest calls SetUp and TearDown once per test, not per loop pass. The first pass
        // therefore discards the fixture googletest made, and the one from the last pass is left
        // for googletest to tear down.
        TearDown();
        SetUp();
        Build();
        c.add(*_game, 5, 1.0f);
        EXPECT_EQ(c.label(_refs)->text(), "0") << "the first step shows the start at once";
        float timer = 0;
        // The margin absorbs the rounding that builds up from adding kStep again and again.
        // Without it, a timer just short of 1 would run the loop once more and expect 4 while the
        // counter may already show 5.
        while (timer < 1.0f - 1e-4f) {
            // The cast drops the fraction: at 0.5 s, 2.5 shows as 2, and at 0.99 s, 4.95 still
            // shows as 4. The target itself appears only when the full second has passed.
            const int expected = static_cast<int>(5.0f * std::clamp(timer, 0.0f, 1.0f));
            ASSERT_EQ(c.shown(_refs), expected) << "at " << timer << " s";
            Tick();
            timer += floe::test::kStep;
        }
        Tick();
        EXPECT_EQ(c.shown(_refs), 5);
        EXPECT_EQ(c.label(_refs)->text(), "5");

        // Without a duration the target shows in the same frame, grouped by thousands.
        c.add(*_game, 1234562, 0);
        // The 5 from the first count plus 1,234,562 makes 1,234,567, so this also shows that
        // AddCoin and AddScore build on the earlier total.
        EXPECT_EQ(c.label(_refs)->text(), "1,234,567");
    }
}

TEST_F(ScreensFlowTest, ANewCountStartsFromTheNumberShownAndCountsFreezeWhilePaused) {
    Build();
    _game->AddCoin(10, 1.0f);
    RunFor(0.5f);
    const int32_t midway = _refs.coinView->CoinAmount();
    // Half of a one-second count to 10 is 5; the tolerance of 1 covers truncation and the frame on
    // which the half second ends.
    EXPECT_NEAR(midway, 5, 1);
    _game->AddCoin(10, 1.0f);  // now counting to 20 from what is on screen
    EXPECT_EQ(_refs.coinView->CoinAmount(), midway);
    _game->PauseGame();
    RunFor(0.5f);
    EXPECT_EQ(_refs.coinView->CoinAmount(), midway);
    _game->ResumeGame();
    RunFor(0.5f);
    // With midway at 5 this expects 5 + 15 / 2 = 12. A count restarted from 0 would show 10 here
    // and one started from the old target of 10 would show 15, and both fall outside the
    // tolerance.
    EXPECT_NEAR(_refs.coinView->CoinAmount(), midway + (20 - midway) / 2, 1);
    // Together with the half second before it, this passes the one-second duration, so the count
    // must now have landed exactly.
    RunFor(0.6f);
    EXPECT_EQ(_refs.coinText->text(), "20");
}

TEST_F(ScreensFlowTest, TheGameOverScreenKeepsTheTenNewestScoresAndTheBestOne) {
    Build();
    // Starting the best at 7 means that runs 1 to 7 do not beat it and runs 8 to 11 do.
    _save->SaveGameData().HighScore = 7;
    // Eleven runs are one more than the list holds, so the oldest score, 1, has to drop out, and
    // the rest stand newest first.
    for (int32_t score = 1; score <= 11; ++score) {
        PlayRun(score);
        if (score < 11) ui().DisplayUIGame();  // play again
    }
    const floe::SaveGameData disk = OnDisk();
    EXPECT_EQ(disk.GameOverScoreList, (std::vector<int32_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(disk.HighScore, 11);
    EXPECT_EQ(_refs.gameOver->ScoreText()->text(), "Score 11");
    EXPECT_EQ(_refs.gameOver->HighScoreText()->text(), "High Score 11");
    EXPECT_EQ(_refs.scoreView->ScoreAmount(), 11) << "the HUD's score jumps to the final one";
    EXPECT_EQ(_game->GameOverCounter(), 11);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the game-over screen pauses";
    ui().DisplayUIGame();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ScreensFlowTest, AScoreBelowOrEqualToTheBestLeavesTheBestAlone) {
    // One score below the best of 40, one equal to it and one above, so the expected bests are 40,
    // 40 and 41.
    for (int32_t score : {30, 40, 41}) {
        SCOPED_TRACE(score);
        TearDown();
        SetUp();
        Build();
        _save->SaveGameData().HighScore = 40;
        PlayRun(score);
        const int32_t best = std::max(40, score);
        EXPECT_EQ(OnDisk().HighScore, best);
        EXPECT_EQ(_refs.gameOver->HighScoreText()->text(), "High Score " + std::to_string(best));
    }
}

TEST_F(ScreensFlowTest, WithoutAScoreWordTheLabelStartsWithASpace) {
    floe::ScreensDef def;
    def.scoreWord = "";
    Build(def);
    PlayRun(1200);
    EXPECT_EQ(_refs.gameOver->ScoreText()->text(), " 1,200");
}

TEST_F(ScreensFlowTest, TheMainMenuCountsItsDisplaysInTheSaveFile) {
    Build();  // the first screen shows on the first frame
    EXPECT_FALSE(_refs.mainMenu->FirstTimeMainMenuDisplayed());
    EXPECT_EQ(OnDisk().GamePlayCounter, 1);
    ui().DisplayUIOptions();
    ui().DisplayUIMainMenu();
    // Leaving for the options and coming back counts as a second display, and it has reached the
    // file without an explicit save in the test.
    EXPECT_EQ(OnDisk().GamePlayCounter, 2);
}

TEST_F(ScreensFlowTest, ThePlayCounterAtItsTopStaysThere) {
    Build();
    // One more would overflow a signed 32-bit integer, which is undefined behaviour in C++; the
    // display below must leave the value as it is.
    _save->SaveGameData().GamePlayCounter = std::numeric_limits<int32_t>::max();
    ui().DisplayUIOptions();
    ui().DisplayUIMainMenu();
    EXPECT_EQ(OnDisk().GamePlayCounter, std::numeric_limits<int32_t>::max());
}

TEST_F(ScreensFlowTest, TheRewardedVideoButtonShowsWheneverTheHudDoesNot) {
    Build();
    engine::SceneObject* reward = _refs.rewardVideoButton->sceneObject();
    EXPECT_TRUE(reward->activeInHierarchy());
    ui().DisplayUIGame();
    EXPECT_FALSE(reward->activeInHierarchy());
    EXPECT_EQ(_game->GamePlayCounter(), 1);
    ui().DisplayUIGameOver();
    EXPECT_FALSE(reward->activeInHierarchy()) << "the HUD is still under the game-over screen";
    ui().DisplayUIMainMenu();
    EXPECT_TRUE(reward->activeInHierarchy());
}

TEST_F(ScreensFlowTest, ThePauseScreenFreezesPlayAndRefusesQuietlyWhileTurnedOff) {
    Build();
    ui().DisplayUIGame();
    RunFor(0.3f);
    // Two separate ways to block pausing are tried in turn: here the pause screen itself is turned
    // off while its button still takes the click, and further down the button is disabled while
    // the screen is on.
    _refs.pause->SetPause(false);
    ClickOn("Pause Button");
    EXPECT_EQ(ui().ActiveUI(), UIType::Game);
    // The refused click must not log the controller's message for a display it cannot show.
    EXPECT_EQ(CountInLog(floe::UIController::kDisplayNotImplemented), 0);

    _refs.pause->SetPause(true);
    _refs.game->SetPauseButtonInteractableState(false);  // as the tutorial does
    ClickOn("Pause Button");
    EXPECT_EQ(ui().ActiveUI(), UIType::Game);
    _refs.game->SetPauseButtonInteractableState(true);
    ClickOn("Pause Button");
    EXPECT_EQ(ui().ActiveUI(), UIType::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The time scale is 0 during these frames, so the click that follows also shows that the pause
    // screen responds while play is frozen.
    RunFor(0.3f);
    ClickOn("Resume Button");
    EXPECT_EQ(ui().ActiveUI(), UIType::Game);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// Every button has a name of its own: the bot finds buttons by name.
TEST_F(ScreensFlowTest, EveryButtonHasItsOwnName) {
    // The layout is part of the def handed to Build, so each one needs screens of its own.
    for (auto layout : {floe::UIOptions::UIOptionsType::Default, floe::UIOptions::UIOptionsType::Image}) {
        TearDown();
        SetUp();
        floe::ScreensDef def;
        def.optionsLayout = layout;
        Build(def);
        std::vector<engine::Button*> buttons;
        // The list has to include buttons of closed screens: only the main menu is open here, yet
        // the Resume and Yes buttons are expected below.
        _refs.controller->sceneObject()->GetComponentsInChildren(buttons, true);
        std::vector<std::string> names;
        // The background object carries a button too, but it is left out of the name check.
        for (engine::Button* b : buttons)
            if (b->sceneObject() != ui().UIBackgroundGO()) names.push_back(b->sceneObject()->name());
        // Both checks below depend on the order: adjacent_find sees only neighbours, so equal
        // names must stand side by side, and binary_search requires a sorted range.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
        for (const char* expected : {"Play Button", "Pause Button", "Resume Button", "Home Button",
                                     "Play Again Button", "Options Button", "Credits Button", "Shop Button",
                                     "Quit Button", "Back Button", "Yes Button", "No Button", "OK Button"})
            EXPECT_TRUE(std::binary_search(names.begin(), names.end(), expected)) << expected;
    }
}

}  // namespace
