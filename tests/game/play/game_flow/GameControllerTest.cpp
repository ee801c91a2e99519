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
        engine::Application::SetPersistentDataPath(dir_.str());
        save_ = SceneObject::Create("Save")->AddComponent<SaveGameController>();
        game_ = SceneObject::Create("Game")->AddComponent<GameController>();
    }
    int32_t SavedCoins() {
        auto data = floe::SaveGameData::FromJson(floe::test::ReadFile(dir_.path() / "GameData.dat"), nullptr);
        return data ? data->Coin : -1;
    }

    floe::test::TempDir dir_;
    SaveGameController* save_ = nullptr;
    GameController* game_ = nullptr;
};

TEST_F(GameControllerTest, CoinChangesAreSavedAtOnceAndNeverGoBelowZero) {
    game_->AddCoin(4, 0);
    EXPECT_EQ(SavedCoins(), 4);
    game_->RemoveCoin(10, 0);
    EXPECT_EQ(save_->SaveGameData().Coin, 0);
    EXPECT_EQ(SavedCoins(), 0);
    game_->SetCoin(-3, 0);
    EXPECT_EQ(SavedCoins(), 0);
    game_->SetCoin(25, 0);
    game_->AddCoin(-30, 0);  // adding has no lower bound
    EXPECT_EQ(save_->SaveGameData().Coin, -5);
}

TEST_F(GameControllerTest, ScoreChangesStayInMemory) {
    game_->SetScore(-5, 0);
    EXPECT_EQ(save_->SaveGameData().Score, 0);
    game_->AddScore(-5, 0);
    EXPECT_EQ(save_->SaveGameData().Score, -5);
    game_->SetScore(12, 0);
    auto onDisk = floe::SaveGameData::FromJson(floe::test::ReadFile(dir_.path() / "GameData.dat"), nullptr);
    EXPECT_EQ(onDisk->Score, 0);
}

TEST_F(GameControllerTest, PauseAndResumeThroughTheTimeScale) {
    game_->PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    game_->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameControllerTest, OneCameraShakeAtATime) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({1, 2, -10});
    game_->ShakeCamera(0.3f, 0.5f, 10, 90);
    EXPECT_TRUE(game_->ShakingCamera());
    RunFor(0.1f);
    game_->ShakeCamera(5.0f, 0.5f, 10, 90);  // ignored: the first is still running
    RunFor(0.3f);
    EXPECT_FALSE(game_->ShakingCamera());
    EXPECT_NEAR((cam->transform().position() - engine::Vector3(1, 2, -10)).Magnitude(), 0, 1e-4);
    game_->ShakeCamera(0.2f, 0.5f, 10, 90);
    EXPECT_TRUE(game_->ShakingCamera());
}

TEST_F(GameControllerTest, StoreAddressesFromTheProjectFolderAndTheStoreHosts) {
    game_->RebuildStoreAddresses("/home/dev/Snow-Fight Deluxe/Assets");
    const auto& hosts = floe::HostSettings::Current();
    EXPECT_EQ(game_->AndroidURL(),
              hosts.androidStoreBaseURL + "/store/apps/details?id=com.corvane.snowfightdeluxe");
    EXPECT_EQ(game_->IOSURL(), hosts.iosStoreBaseURL + "/ca/app/id0?mt=8");
}

TEST_F(GameControllerTest, NumbersAreGroupedByThousands) {
    EXPECT_EQ(GameController::NumberToStringCommaNumber(1234567), "1,234,567");
    EXPECT_EQ(GameController::NumberToStringCommaNumber(0), "0");
}

}  // namespace
