#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/presentation/ui/UIPause.h"
#include "tests/game/play/gameplay/GameplayFixture.h"

namespace {

using floe::GameStateType;
using floe::UIType;

class WorldControllerTest : public floe::test::GameplayFixture {
  protected:
    int Penguins() const { return ActiveChildren(arena_.enemyContainer); }
};

TEST_F(WorldControllerTest, AFullRunWalksTheStatesAndPassesThroughTheTransientOnes) {
    // The fixture started a run: the start animation ran out and GameStart passed on at once.
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GamePlaying);
    EXPECT_EQ(world_->PreviousGameState(), GameStateType::GameStart);
    EXPECT_TRUE(world_->GamePlaying());

    world_->GameOver();
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GameOverAnimation);
    world_->GameOver();  // already ending: nothing changes
    EXPECT_EQ(world_->PreviousGameState(), GameStateType::GamePlaying);
    RunFor(1.3f);
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GameOver);

    world_->UIGameContinuePassed();
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GameContinueAnimation);
    EXPECT_EQ(Penguins(), 0);  // a continue returns every pooled object
    RunFor(1.1f);
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GameContinuePlaying);
    EXPECT_EQ(world_->PreviousGameState(), GameStateType::GameContinue);

    world_->UIGameContinueFailed();
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GameOver);

    world_->ClearGame();
    world_->ClearGame();  // clearing again runs the entry actions again
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GameNotPlaying);
    EXPECT_EQ(world_->PreviousGameState(), GameStateType::GameNotPlaying);
}

TEST_F(WorldControllerTest, ThePauseScreenIsRefusedDuringTheAnimations) {
    auto* pause = engine::SceneObject::CreateWithRect("Pause")->AddComponent<floe::UIPause>();
    floe::UIController::Screens screens;
    screens.uiPause = pause;
    ui_->SetScreens(screens);
    const std::pair<std::function<void()>, bool> steps[] = {
        {[&] { world_->GameOver(); }, false},              // GameOverAnimation
        {[&] { RunFor(1.3f); }, true},                     // GameOver
        {[&] { world_->ClearGame(); }, true},              // GameNotPlaying
        {[&] { world_->StartGame(); }, false},             // GameStartAnimation
        {[&] { RunFor(1.0f); }, true},                     // GamePlaying
        {[&] { world_->UIGameContinuePassed(); }, false},  // GameContinueAnimation
        {[&] { RunFor(1.1f); }, true},                     // GameContinuePlaying
    };
    for (const auto& [step, enabled] : steps) {
        step();
        SCOPED_TRACE(floe::ToString(world_->CurrentGameState()));
        EXPECT_EQ(pause->PauseEnabled(), enabled);
    }
}

TEST_F(WorldControllerTest, StartingAgainDuringTheStartAnimationChangesNothing) {
    world_->ClearGame();
    world_->StartGame();
    RunFor(0.5f);
    const float left = world_->CurrentGameStartAnimationTime();
    world_->StartGame();
    EXPECT_FLOAT_EQ(world_->CurrentGameStartAnimationTime(), left);
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GameStartAnimation);
}

TEST_F(WorldControllerTest, TimersHoldWhileAnotherScreenIsOnTopAndClampAtZero) {
    world_->ClearGame();
    world_->StartGame();
    ui_->PushUI(UIType::Pause);  // even with time running, the start waits for the HUD
    RunFor(2.0f);
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GameStartAnimation);
    EXPECT_FLOAT_EQ(world_->CurrentGameStartAnimationTime(), 0.9f);
    ui_->PopUI();
    // One big step overshoots the timer: it stops at 0 and the next state comes in the same tick.
    engine_->Tick(0.3f);
    engine_->Tick(0.3f);
    engine_->Tick(0.3f);
    EXPECT_EQ(world_->CurrentGameState(), GameStateType::GamePlaying);
    EXPECT_FLOAT_EQ(world_->CurrentGameStartAnimationTime(), 0);
}

TEST_F(WorldControllerTest, ARunStartsWithFourPenguinsAndAReset) {
    world_->ClearGame();
    EXPECT_EQ(Penguins(), 0);
    floe::GameController::Instance()->SetScore(12, 0);
    world_->StartGame();
    EXPECT_EQ(floe::SaveGameController::Instance()->SaveGameData().Score, 0);
    RunFor(1.0f);
    EXPECT_EQ(Penguins(), 4);
    EXPECT_EQ(player_->CurrentHealth(), player_->MaxHealth());
    EXPECT_EQ(player_->CurrentAmmo(), player_->MaxAmmo());
}

TEST_F(WorldControllerTest, PenguinsSpawnWithinAUnitOfTheirSpawnPoint) {
    // With one spawn point every penguin lands within one unit of it on each axis.
    floe::WorldController::Def def;
    engine::SceneObject* point = engine::SceneObject::Create("Only Spawn Point");
    point->transform().SetPosition({2, -3, 0});
    def.spawnpoints = {point};
    def.enemyContainer = arena_.enemyContainer;
    def.links = floe::WorldLinks();
    engine::SceneObject::Destroy(world_->sceneObject());
    engine_->FlushDestroyed();
    auto* world = engine::SceneObject::Create("World 2")->AddComponent<floe::WorldController>(std::move(def));
    for (int i = 0; i < 40; ++i) {
        world->SpawnPenguin();
        engine::SceneObject* p = arena_.enemyContainer->lastChild();
        engine::Vector3 at = p->transform().position();
        EXPECT_LE(std::fabs(at.x - 2), 1.0f);
        EXPECT_LE(std::fabs(at.y + 3), 1.0f);
    }
}

TEST_F(WorldControllerTest, EverySpawnLandsOnTheIce) {
    floe::PoolController* pools = floe::PoolController::Instance();
    int splashed = 0;
    for (int round = 0; round < 250; ++round) {
        for (int i = 0; i < 4; ++i)
            world_->SpawnPenguin();
        Tick(3);  // the water's trigger has had its physics steps
        for (auto* c : arena_.enemyContainer->children()) {
            if (!c->activeInHierarchy()) continue;
            const engine::Vector3 at = c->transform().position();
            if (c->GetComponent<floe::EnemyView>()->IsDead()) {
                ++splashed;
                ADD_FAILURE() << "a penguin landed in the water at " << at.x << ", " << at.y;
            }
        }
        pools->ReturnAllPooledObjects(floe::PoolType::Penguin);
        if (splashed > 5) break;
    }
    EXPECT_EQ(splashed, 0);
}

TEST_F(WorldControllerTest, TheKindsFollowTheirWeights) {
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        world_->SpawnPenguin();
        auto* p = arena_.enemyContainer->lastChild()->GetComponent<floe::EnemyView>();
        ++counts[static_cast<int>(p->EnemyType())];
        floe::PoolController::Instance()->ReturnPooledObject(floe::PoolType::Penguin, p->sceneObject());
    }
    EXPECT_NEAR(counts[static_cast<int>(floe::EnemyType::Soldier)] / 3000.0, 0.40, 0.03);
    EXPECT_NEAR(counts[static_cast<int>(floe::EnemyType::Slider)] / 3000.0, 0.21, 0.03);
    EXPECT_NEAR(counts[static_cast<int>(floe::EnemyType::Kamikaze)] / 3000.0, 0.39, 0.03);
}

}  // namespace
