/*
 * Checks GameController together with a real SaveGameController, whose data the coin and score
 * calls change. The tests read the result from memory or from the file on disk: coin changes are
 * written out in the background, while score changes stay in memory. The rest covers pausing, the
 * camera shake, the store addresses and number formatting.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::SceneObject;
using floe::GameController;
using floe::SaveGameController;

class GameControllerTest : public floe::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(_dir.str());
        // Created after the path is set, so that GameData.dat goes to the test's own directory.
        _save = SceneObject::Create("Save")->AddComponent<SaveGameController>();
        _game = SceneObject::Create("Game")->AddComponent<GameController>();
    }
    // What reached the disk: coin changes are written in the background.
    int32_t SavedCoins() {
        // Without the wait the file could still hold the coins from before the last change.
        _save->WaitForBackgroundSave();
        auto data = floe::SaveGameData::FromJson(floe::test::ReadFile(_dir.path() / "GameData.dat"), nullptr);
        // -1 marks a file that did not parse; no test expects it as a saved amount.
        return data ? data->Coin : -1;
    }

    floe::test::TempDir _dir;
    SaveGameController* _save = nullptr;
    GameController* _game = nullptr;
};

TEST_F(GameControllerTest, CoinChangesAreSavedAndNeverGoBelowZero) {
    _game->AddCoin(4, 0);
    EXPECT_EQ(SavedCoins(), 4);
    // 4 - 10 stops at 0, and setting -3 does too, but adding is not held: 25 - 30 gives -5.
    _game->RemoveCoin(10, 0);
    EXPECT_EQ(_save->SaveGameData().Coin, 0);
    EXPECT_EQ(SavedCoins(), 0);
    _game->SetCoin(-3, 0);
    EXPECT_EQ(SavedCoins(), 0);
    _game->SetCoin(25, 0);
    _game->AddCoin(-30, 0);  // adding has no lower bound
    EXPECT_EQ(_save->SaveGameData().Coin, -5);
}

TEST_F(GameControllerTest, ScoreChangesStayInMemory) {
    _game->SetScore(-5, 0);
    EXPECT_EQ(_save->SaveGameData().Score, 0);
    _game->AddScore(-5, 0);
    EXPECT_EQ(_save->SaveGameData().Score, -5);
    _game->SetScore(12, 0);
    // Memory holds 12 by now, while the file still has 0.
    auto onDisk = floe::SaveGameData::FromJson(floe::test::ReadFile(_dir.path() / "GameData.dat"), nullptr);
    EXPECT_EQ(onDisk->Score, 0);
}

TEST_F(GameControllerTest, PauseAndResumeThroughTheTimeScale) {
    _game->PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    _game->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameControllerTest, OneCameraShakeAtATime) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // Away from the origin, so a shake that ended at zero instead of the starting place would
    // fail.
    cam->transform().SetPosition({1, 2, -10});
    _game->ShakeCamera(0.3f, 0.5f, 10, 90);
    EXPECT_TRUE(_game->ShakingCamera());
    RunFor(0.1f);
    _game->ShakeCamera(5.0f, 0.5f, 10, 90);  // ignored: the first is still running
    // By now 0.4 seconds have passed: the 0.3 second shake is over, whereas the ignored one of 5
    // seconds would still be running.
    RunFor(0.3f);
    EXPECT_FALSE(_game->ShakingCamera());
    EXPECT_NEAR((cam->transform().position() - engine::Vector3(1, 2, -10)).Magnitude(), 0, 1e-4);
    _game->ShakeCamera(0.2f, 0.5f, 10, 90);
    EXPECT_TRUE(_game->ShakingCamera());
}

TEST_F(GameControllerTest, StoreAddressesFromTheProjectFolderAndTheStoreHosts) {
    // The folder above Assets names the app: in lower case and without its hyphen and space,
    // Snow-Fight Deluxe becomes snowfightdeluxe.
    _game->RebuildStoreAddresses("/home/dev/Snow-Fight Deluxe/Assets");
    const auto& hosts = floe::HostSettings::Current();
    EXPECT_EQ(_game->AndroidURL(),
              hosts.androidStoreBaseURL + "/store/apps/details?id=com.corvane.snowfightdeluxe");
    EXPECT_EQ(_game->IOSURL(), hosts.iosStoreBaseURL + "/ca/app/id0?mt=8");
}

TEST_F(GameControllerTest, NumbersAreGroupedByThousands) {
    EXPECT_EQ(GameController::NumberToStringCommaNumber(1234567), "1,234,567");
    EXPECT_EQ(GameController::NumberToStringCommaNumber(0), "0");
}

}  // namespace
