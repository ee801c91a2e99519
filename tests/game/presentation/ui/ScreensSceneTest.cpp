/*
 * Registers a scene whose build function creates the log, the save, the game controller and the
 * screens, then loads it twice by name and checks that the first UIController is the one that
 * remains. SetUp redirects the persistent data path to a temporary folder before anything is
 * loaded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/UIAnimator.h"
#include "scenes/ScreensBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

using floe::UIType;

// The screens as a scene's build makes them, loaded by the scene manager; loading the scene again keeps
// the one controller (and its screens) of the first load.
class ScreensSceneTest : public floe::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The path is static state shared with other tests, so the old value is kept for TearDown
        // to put back.
        _previous = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(_dir.str());
        _engine->sceneManager().Register(
            {"Screens",
             [](engine::Scene&) {
                 engine::SceneObject::Create("Debug")->AddComponent<floe::DebugFile>();
                 engine::SceneObject::Create("Save")->AddComponent<floe::SaveGameController>();
                 engine::SceneObject::Create("Game")->AddComponent<floe::GameController>();
                 floe::BuildScreens();
             },
             {}});
    }
    void TearDown() override {
        // The engine goes down first, so anything written during its teardown still lands in the
        // temporary folder.
        EngineFixture::TearDown();
        engine::Application::SetPersistentDataPath(_previous);
    }
    floe::test::TempDir _dir;
    std::string _previous;
};

TEST_F(ScreensSceneTest, ASceneBuiltWithTheScreensOpensOnTheMainMenuAndKeepsOneController) {
    _engine->sceneManager().LoadScene("Screens");
    Tick();
    floe::UIController* ui = floe::UIController::Instance();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->UIStack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));

    // This runs the same build function again; two frames are then allowed before the leftovers
    // are counted.
    _engine->sceneManager().LoadScene("Screens");
    Tick(2);
    // Compares addresses, so a new controller that took the place of the first would fail too.
    EXPECT_EQ(floe::UIController::Instance(), ui);
    std::vector<floe::UIController*> controllers;
    _engine->FindObjectsOfType(controllers, true);
    EXPECT_EQ(controllers.size(), 1u);
    std::vector<floe::UIAnimator*> animators;
    _engine->FindObjectsOfType(animators, true);
    // A second set of screens left alive would bring this to 18.
    EXPECT_EQ(animators.size(), 9u) << "one animator per screen, of the first load only";
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
}

}  // namespace
