#pragma once
// The game's real screens, built by BuildScreens in a fresh engine with a save file in a temporary
// folder, a real game controller and a log file; drawn headless by the software renderer at a chosen
// size, and driven by real SDL mouse and key events through the event pump and the event system.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/UIScreen.h"
#include "scenes/ScreensBuilder.h"
#include "tests/game/presentation/support/ScreensHarness.h"

namespace floe::test {

class ScreensFixture : public ScreensHarness {
  protected:
    ScreensFixture();

    // Builds the screens (and the controllers they call) in a view of width x height pixels, then runs
    // the first frame.
    void Build(const ScreensDef& def = {}, int width = 540, int height = 960);

    UIController& ui() { return *_refs.controller; }
    std::vector<UIType> Stack() const { return _refs.controller->UIStack(); }
    int CountInLog(const std::string& message) const;

    // ---- real input
    engine::SceneObject* Find(const std::string& name) const override;
    void PressKey(SDL_Scancode key);
    void WindowEvent(SDL_WindowEventID event);
    // Start pressed on a plugged-in gamepad, then released.
    void PressGamepadStart();

    // A screen with nothing of its own but the screen protocol, standing for one another developer builds
    // (the shop, the tutorial), drawn among the full screens; handed to the controller. Its objects are
    // "<name> Screen" and "<name> Panel".
    UIScreen* AddPlainScreen(UIType type, const std::string& name);
    // A save file as the game writes it (digest and version included); write it before Build.
    void WriteSave(SaveGameData data);
    // A save file whose digest does not match, as an edited one would be; write it before Build.
    void WriteTamperedSave(int32_t coins);

    // Runs inside the scene's construction, before the screens are built (the ads, in the game's order).
    std::function<void()> _beforeScreens;
    // The game controller's designer values: a red warning colour, gold for the currency, a reward of 50.
    GameController::Def _gameDef;
    ScreensReferences _refs;
};

}  // namespace floe::test
