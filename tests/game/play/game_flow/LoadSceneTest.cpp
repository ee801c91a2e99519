#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/play/game_flow/LoadSceneController.h"
#include "scenes/GameScenes.h"
#include "scenes/LoaderScene.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::SceneObject;

class LoadSceneTest : public floe::test::EngineFixture {
  protected:
    // A game scene whose loading takes `seconds` of frames.
    void RegisterGameSceneTaking(float seconds) {
        engine::SceneDefinition game;
        game.name = floe::kGameSceneName;
        game.build = [](engine::Scene&) { SceneObject::Create("Arena"); };
        game.preload = {[seconds] { return engine::Time::unscaledTime() >= seconds; }};
        _engine->sceneManager().Register(std::move(game));
        _engine->sceneManager().Register(floe::LoaderSceneDefinition());
        _engine->sceneManager().LoadScene(floe::kLoaderSceneName);
    }
    // Seconds of frames until the arena appears.
    float SecondsUntilSwitch() {
        while (!SceneObject::Find("Arena") && engine::Time::unscaledTime() < 20)
            Tick();
        return engine::Time::unscaledTime();
    }
};

TEST_F(LoadSceneTest, QuickLoadWaitsForTheMinimumDisplayTime) {
    RegisterGameSceneTaking(1.0f);
    // The loader starts on the first frame and the switch lands at the end of a frame.
    EXPECT_NEAR(SecondsUntilSwitch(), 4.1f, 3 * floe::test::kStep);
}

TEST_F(LoadSceneTest, SlowLoadSwitchesAsSoonAsItIsReady) {
    RegisterGameSceneTaking(6.0f);
    EXPECT_NEAR(SecondsUntilSwitch(), 6.0f, 3 * floe::test::kStep);
}

TEST_F(LoadSceneTest, LogoFadesInAndTheLoaderAllowsActivationOnceThenLeaves) {
    RegisterGameSceneTaking(0.5f);
    auto* loader = floe::LoadSceneController::Instance();
    ASSERT_NE(loader, nullptr);
    auto* logo = SceneObject::Find("Corvane Logo")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(logo->color().a, 0);
    RunFor(0.55f);
    EXPECT_NEAR(logo->color().a, 0.75f, 0.05f);  // half way with the default ease-out
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(logo->color().a, 1);
    SecondsUntilSwitch();
    EXPECT_EQ(loader->ActivationsAllowed(), 1);
    Tick(2);
    EXPECT_EQ(floe::LoadSceneController::Instance(), nullptr);
}

}  // namespace
