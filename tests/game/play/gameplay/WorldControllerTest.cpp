/*
 * Checks how the world moves a run through its states, and how it spawns penguins. The state tests
 * call the world's own entry points, let its animation timers run by ticking the engine, and
 * compare the current and previous states; states that pass on at once can be seen only as the
 * previous one. The spawning tests call SpawnPenguin directly and look at the newest child of the
 * enemy container. As kind and place vary from spawn to spawn, they repeat it many times and check
 * limits or shares instead of exact results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/presentation/ui/UIPause.h"
#include "tests/game/play/gameplay/GameplayFixture.h"

namespace {

using floe::GameStateType;
using floe::UIType;

// Starts from the fixture's run, already in play, so a test that needs a fresh start calls
// ClearGame and then StartGame.
class WorldControllerTest : public floe::test::GameplayFixture {
  protected:
    int Penguins() const { return ActiveChildren(_arena.enemyContainer); }
};

TEST_F(WorldControllerTest, AFullRunWalksTheStatesAndPassesThroughTheTransientOnes) {
    // The fixture started a run: the start animation ran out and GameStart passed on at once.
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GamePlaying);
    EXPECT_EQ(_world->PreviousGameState(), GameStateType::GameStart);
    EXPECT_TRUE(_world->GamePlaying());

    _world->GameOver();
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameOverAnimation);
    _world->GameOver();  // already ending: nothing changes
    // Had the second call entered the state again, the previous state would now be
    // GameOverAnimation.
    EXPECT_EQ(_world->PreviousGameState(), GameStateType::GamePlaying);
    RunFor(1.3f);
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameOver);

    _world->UIGameContinuePassed();
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameContinueAnimation);
    EXPECT_EQ(Penguins(), 0);  // a continue returns every pooled object
    RunFor(1.1f);
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameContinuePlaying);
    // GameContinue was entered and left within the run above, so it shows up only here.
    EXPECT_EQ(_world->PreviousGameState(), GameStateType::GameContinue);

    _world->UIGameContinueFailed();
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameOver);

    _world->ClearGame();
    _world->ClearGame();  // clearing again runs the entry actions again
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameNotPlaying);
    // The second clear made the first one's state the previous one, which is why both now read the
    // same.
    EXPECT_EQ(_world->PreviousGameState(), GameStateType::GameNotPlaying);
}

TEST_F(WorldControllerTest, ThePauseScreenIsRefusedDuringTheAnimations) {
    auto* pause = engine::SceneObject::CreateWithRect("Pause")->AddComponent<floe::UIPause>();
    floe::UIController::Screens screens;
    screens.uiPause = pause;
    _ui->SetScreens(screens);
    // The steps build on each other: each starts from the state its forerunner left, so their
    // order matters. The run times are a little longer than the animation they wait for.
    const std::pair<std::function<void()>, bool> steps[] = {
        {[&] { _world->GameOver(); }, false},              // GameOverAnimation
        {[&] { RunFor(1.3f); }, true},                     // GameOver
        {[&] { _world->ClearGame(); }, true},              // GameNotPlaying
        {[&] { _world->StartGame(); }, false},             // GameStartAnimation
        {[&] { RunFor(1.0f); }, true},                     // GamePlaying
        {[&] { _world->UIGameContinuePassed(); }, false},  // GameContinueAnimation
        {[&] { RunFor(1.1f); }, true},                     // GameContinuePlaying
    };
    for (const auto& [step, enabled] : steps) {
        step();
        // Set after the step, so that a failure names the state reached and not the one left.
        SCOPED_TRACE(floe::ToString(_world->CurrentGameState()));
        EXPECT_EQ(pause->PauseEnabled(), enabled);
    }
}

TEST_F(WorldControllerTest, StartingAgainDuringTheStartAnimationChangesNothing) {
    _world->ClearGame();
    _world->StartGame();
    // Part of the way through the animation of 0.9 s, so a timer started afresh would differ
    // clearly from the time left.
    RunFor(0.5f);
    const float left = _world->CurrentGameStartAnimationTime();
    _world->StartGame();
    EXPECT_FLOAT_EQ(_world->CurrentGameStartAnimationTime(), left);
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameStartAnimation);
}

TEST_F(WorldControllerTest, TimersHoldWhileAnotherScreenIsOnTopAndClampAtZero) {
    _world->ClearGame();
    _world->StartGame();
    _ui->PushUI(UIType::Pause);  // even with time running, the start waits for the HUD
    RunFor(2.0f);
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameStartAnimation);
    // The full length is still there after 2 s under the pause screen, so the timer did not move
    // at all.
    EXPECT_FLOAT_EQ(_world->CurrentGameStartAnimationTime(), 0.9f);
    _ui->PopUI();
    // One big step overshoots the timer: it stops at 0 and the next state comes in the same tick.
    _engine->Tick(0.3f);
    _engine->Tick(0.3f);
    _engine->Tick(0.3f);
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GamePlaying);
    EXPECT_FLOAT_EQ(_world->CurrentGameStartAnimationTime(), 0);
}

TEST_F(WorldControllerTest, ARunStartsWithFourPenguinsAndAReset) {
    _world->ClearGame();
    EXPECT_EQ(Penguins(), 0);
    // Gives the score a value other than 0, or the reset could not be seen.
    floe::GameController::Instance()->SetScore(12, 0);
    _world->StartGame();
    // Read before any tick: the score is cleared by the start itself, while the penguins are
    // counted only after the animation.
    EXPECT_EQ(floe::SaveGameController::Instance()->SaveGameData().Score, 0);
    RunFor(1.0f);
    EXPECT_EQ(Penguins(), 4);
    EXPECT_EQ(_player->CurrentHealth(), _player->MaxHealth());
    EXPECT_EQ(_player->CurrentAmmo(), _player->MaxAmmo());
}

TEST_F(WorldControllerTest, PenguinsSpawnWithinAUnitOfTheirSpawnPoint) {
    // With one spawn point every penguin lands within one unit of it on each axis.
    floe::WorldController::Def def;
    engine::SceneObject* point = engine::SceneObject::Create("Only Spawn Point");
    point->transform().SetPosition({2, -3, 0});
    def.spawnpoints = {point};
    def.enemyContainer = _arena.enemyContainer;
    def.links = floe::WorldLinks();
    // The fixture's world is removed, and the removal flushed, before another is made, so that two
    // never exist side by side. From here on _world must not be used, as its object is gone.
    engine::SceneObject::Destroy(_world->sceneObject());
    _engine->FlushDestroyed();
    auto* world = engine::SceneObject::Create("World 2")->AddComponent<floe::WorldController>(std::move(def));
    for (int i = 0; i < 40; ++i) {
        world->SpawnPenguin();
        // A spawned penguin is moved into the container last, so the last child is the newest.
        engine::SceneObject* p = _arena.enemyContainer->lastChild();
        engine::Vector3 at = p->transform().position();
        EXPECT_LE(std::fabs(at.x - 2), 1.0f);
        // The spawn point lies at y = -3, so adding 3 gives the distance from it.
        EXPECT_LE(std::fabs(at.y + 3), 1.0f);
    }
}

TEST_F(WorldControllerTest, EverySpawnLandsOnTheIce) {
    floe::PoolController* pools = floe::PoolController::Instance();
    int splashed = 0;
    // Up to 250 rounds of four make 1000 spawns, enough to bring out a spot near the edge that is
    // seldom drawn.
    for (int round = 0; round < 250; ++round) {
        for (int i = 0; i < 4; ++i)
            _world->SpawnPenguin();
        Tick(3);  // the water's trigger has had its physics steps
        for (auto* c : _arena.enemyContainer->children()) {
            if (!c->activeInHierarchy()) continue;
            const engine::Vector3 at = c->transform().position();
            // A penguin already dead after three frames is taken as one that landed in the water.
            if (c->GetComponent<floe::EnemyView>()->IsDead()) {
                ++splashed;
                ADD_FAILURE() << "a penguin landed in the water at " << at.x << ", " << at.y;
            }
        }
        // Clears the ice, so that a penguin is judged in its own round only.
        pools->ReturnAllPooledObjects(floe::PoolType::Penguin);
        // Ends the test after a few failures, as more of them would only lengthen the log.
        if (splashed > 5) break;
    }
    EXPECT_EQ(splashed, 0);
}

TEST_F(WorldControllerTest, TheKindsFollowTheirWeights) {
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        _world->SpawnPenguin();
        auto* p = _arena.enemyContainer->lastChild()->GetComponent<floe::EnemyView>();
        // The kind's numeric value is the index, so the array needs a place for each of the three
        // kinds.
        ++counts[static_cast<int>(p->EnemyType())];
        // Returned at once and without a tick, so one copy can serve all 3000 draws and no penguin
        // gets to act.
        floe::PoolController::Instance()->ReturnPooledObject(floe::PoolType::Penguin, p->sceneObject());
    }
    // The tolerance is 90 penguins in 3000. For a share of 0.40, chance alone gives a standard
    // deviation of about 27, so a correct weight very rarely fails while a clearly changed one
    // does.
    EXPECT_NEAR(counts[static_cast<int>(floe::EnemyType::Soldier)] / 3000.0, 0.40, 0.03);
    EXPECT_NEAR(counts[static_cast<int>(floe::EnemyType::Slider)] / 3000.0, 0.21, 0.03);
    EXPECT_NEAR(counts[static_cast<int>(floe::EnemyType::Kamikaze)] / 3000.0, 0.39, 0.03);
}

}  // namespace
