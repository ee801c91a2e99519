#pragma once
// The ground every screens test stands on: a fresh engine with its data folder in a temporary directory,
// a headless window drawn by the software renderer, and real SDL mouse events through the event pump.
// Each fixture builds its own scene on it and says how it finds objects by name.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Renderer.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

class ScreensHarness : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A headless window of width x height pixels, its renderer and the event pump in the engine.
    void OpenWindow(int width, int height);
    // Inside the scene's construction: the log file and the save controller.
    void AddLogAndSave();
    // Inside the scene's construction: a bit of the world behind the screens, the water and the floe.
    void AddWorld();

    // Lines the game wrote to Debug.dat, without their date and level.
    std::vector<std::string> LogMessages() const;

    virtual engine::SceneObject* Find(const std::string& name) const = 0;
    // The centre of the object in view pixels (origin bottom-left).
    engine::Vector2 ScreenCentre(const std::string& name) const;
    virtual bool OnScreen(const std::string& name) const;
    // A mouse press and release, one frame each.
    void ClickAt(engine::Vector2 viewPoint);
    // A click at the centre of the named object, which must be on screen.
    void ClickOn(const std::string& name);

    // Draws the current frame; the caller frees it.
    SDL_Surface* Draw();

    TempDir _dir;
    SaveGameController* _save = nullptr;
    GameController* _game = nullptr;
    std::unique_ptr<engine::GameWindow> _window;
    std::unique_ptr<engine::Renderer> _renderer;
    engine::EventPump _pump;

  private:
    std::string _previousDataPath;
    bool _modulesAdded = false;
};

}  // namespace floe::test
