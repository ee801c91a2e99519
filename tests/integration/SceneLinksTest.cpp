/*
 * Each test writes a save file, builds a whole game in process on it, then acts on one controller
 * and checks the effect on another object: a screen, a sprite, a label or an audio source. The
 * fixture's Start has to come first in a test, because the controllers are reached through
 * Instance() once the game is built. Tests then advance the game with Tick and RunFor before
 * reading the outcome, except for the scarf, which must change within the reset call itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/kit/types/GameEnums.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/Snowpile.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/TestSupport.h"

// The play controllers reach the screens, the pools and the player only through what the scene builders
// wire; these runs of the Game scene, built as the game builds it, catch a wire that went missing.

namespace floe::test {
namespace {

// Goes by activeInHierarchy, so a penguin under an inactive parent is not counted either.
int ActivePenguins() {
    int n = 0;
    for (engine::SceneObject* o : WorldController::Instance()->EnemyContainer()->children())
        if (o->activeInHierarchy()) ++n;
    return n;
}

class SceneLinks : public ::testing::Test {
  protected:
    // The save goes to disk before the game is constructed on that directory. The two arguments
    // must agree: a returning player's save opens on the main menu, a default one on the privacy
    // screen.
    void Start(SaveGameData save = ReturningPlayer(), UIType first = UIType::MainMenu) {
        WriteSaveFile(_dir.path(), save);
        _game = std::make_unique<InProcessGame>(_dir.path(), InProcessGame::Options{});
        ASSERT_EQ(_game->error(), "");
        ASSERT_EQ(UIController::Instance()->ActiveUI(), first);
    }
    WorldController& world() { return *WorldController::Instance(); }

    // Declared before the game, so that it is destroyed after it.
    TempDir _dir;
    std::unique_ptr<InProcessGame> _game;
};

TEST_F(SceneLinks, TheStartAnimationWaitsWhileAnotherScreenIsOnTopOfTheHud) {
    Start();
    UIController::Instance()->DisplayUIGame();
    _game->Tick();
    ASSERT_EQ(world().CurrentGameState(), GameStateType::GameStartAnimation);
    const float left = world().CurrentGameStartAnimationTime();
    // With nothing left to run, the equality below would hold even if the timer were not paused.
    ASSERT_GT(left, 0);

    UIController::Instance()->PushUI(UIType::Shop);
    _game->RunFor(2);
    EXPECT_EQ(world().CurrentGameState(), GameStateType::GameStartAnimation);
    EXPECT_FLOAT_EQ(world().CurrentGameStartAnimationTime(), left);

    UIController::Instance()->PopUI();
    // The same two seconds that changed nothing under the shop now finish the animation, which
    // shows that the wait above was long enough to notice a running timer.
    _game->RunFor(2);
    EXPECT_EQ(world().CurrentGameState(), GameStateType::GamePlaying);
    EXPECT_EQ(ActivePenguins(), 4);
}

TEST_F(SceneLinks, ANewRunRefillsThePilesAndEndsWithTheGameOverScreen) {
    Start();
    UIController::Instance()->DisplayUIGame();
    _game->RunFor(3);
    ASSERT_EQ(world().CurrentGameState(), GameStateType::GamePlaying);
    std::vector<Snowpile*> piles;
    engine::Engine::Current()->FindObjectsOfType(piles);
    ASSERT_FALSE(piles.empty());
    // Each pile gives up its whole count, so the check for full piles at the end cannot pass on
    // ones that were never touched.
    for (Snowpile* pile : piles)
        pile->LoseSnowballs(pile->_snowballCount);

    world().GameOver();
    _game->RunFor(3);
    ASSERT_EQ(world().CurrentGameState(), GameStateType::GameOver);
    EXPECT_EQ(UIController::Instance()->ActiveUI(), UIType::GameOver);

    UIController::Instance()->DisplayUIGame();
    world().StartGame();
    // A single tick: the piles must be full as the start animation begins, not only once play
    // does.
    _game->Tick();
    ASSERT_EQ(world().CurrentGameState(), GameStateType::GameStartAnimation);
    for (Snowpile* pile : piles)
        EXPECT_EQ(pile->_snowballCount, pile->SnowballMax());
}

TEST_F(SceneLinks, ResettingTheSaveDressesThePlayerInTheStarterScarf) {
    SaveGameData save = ReturningPlayer();
    save.OwnShopItemArray[4] = true;
    save.CurrentEquippedShopItem = 4;
    Start(save);
    engine::SceneObject* scarf = engine::SceneObject::Find("Scarf");
    ASSERT_TRUE(scarf);
    auto* renderer = scarf->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(renderer);
    AssetController& assets = *AssetController::Instance();
    const auto worn = assets.ShopItem(ShopItemFromIndex(4)).GameSprite;
    const auto starter = assets.ShopItem(ShopItemFromIndex(0)).GameSprite;
    // If both items shared a sprite, the last check could not tell a change from none.
    ASSERT_NE(worn, starter);
    ASSERT_EQ(renderer->sprite(), worn);

    SaveGameController::Instance()->SaveGameData().ResetGame();
    EXPECT_EQ(renderer->sprite(), starter);
}

TEST_F(SceneLinks, TheHudCountersShowWhatTheGameControllerCounts) {
    Start();
    UIController::Instance()->DisplayUIGame();
    _game->RunFor(3);
    // Two different amounts, so counters wired to each other's labels would show 12 coins and a
    // score of 7.
    GameController::Instance()->AddCoin(7, 0);
    GameController::Instance()->AddScore(12, 0);
    _game->Tick();
    EXPECT_EQ(engine::SceneObject::Find("Coin Text")->GetComponent<engine::Text>()->text(), "7");
    EXPECT_EQ(engine::SceneObject::Find("Score Text")->GetComponent<engine::Text>()->text(), "12");
}

TEST_F(SceneLinks, ThePlayerStandsAsideWhileTheOptionsAreOpen) {
    Start();
    engine::SceneObject* player = PlayerController::Instance()->PlayerTransform();
    _game->Tick();
    EXPECT_FLOAT_EQ(player->transform().position().y, 0);
    UIController::Instance()->DisplayUIOptions();
    _game->RunFor(1);
    ASSERT_EQ(UIController::Instance()->ActiveUI(), UIType::Options);
    EXPECT_FLOAT_EQ(player->transform().position().y, 1000);
}

TEST_F(SceneLinks, NoMusicStartsBehindTheAgeGate) {
    Start(SaveGameData{}, UIType::Privacy);
    // Silence first: a source heard half a second later must have been started in between.
    AudioController::Instance()->StopAllBackgroundMusic();
    _game->RunFor(0.5f);
    for (engine::AudioSource* music : AudioController::Instance()->BackgroundMusicSources())
        EXPECT_FALSE(music->isPlaying());
}

}  // namespace
}  // namespace floe::test
