#pragma once
// The game's real screens with the gate, the shop and the tutorial, built by BuildScreens and
// BuildGateShopTutorial in a fresh engine: a save file in a temporary folder, the real save, asset and game
// controllers and a log file; drawn headless by the software renderer and driven by real SDL mouse events.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"
#include "scenes/GateShopTutorialBuilder.h"
#include "scenes/ScreensBuilder.h"
#include "tests/game/presentation/support/ScreensHarness.h"

namespace engine {
class InputField;
}

namespace floe::test {

class GateFixture : public ScreensHarness {
  protected:
    void SetUp() override;
    void TearDown() override;

    struct Options {
        GateShopTutorialDef gate;
        ScreensDef screens;
        int width = 540;
        int height = 960;
        // Runs before the build: write a save file, change the host settings.
        std::function<void()> prepare;
    };
    // Builds the scene and runs its first frame.
    void Build(const Options& options);
    void Build() { Build(Options{}); }
    // A save file whose player is already past the gate (and, unless asked, past the tutorial too).
    void WriteSave(const std::function<void(SaveGameData&)>& edit);

    UIController& ui() { return *_screens.controller; }
    SaveGameData& saved() { return _save->SaveGameData(); }
    // The save file as written (a background save finished first), read back.
    SaveGameData Reload() const;

    // ---- finding and using objects by name (inactive ones too)
    engine::SceneObject* Find(const std::string& name) const override;
    template <class T>
    T* Get(const std::string& name) const {
        engine::SceneObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Inactive objects are never on screen.
    bool OnScreen(const std::string& name) const override;
    // The mouse to a corner of the view, so nothing shows a hover tint.
    void MoveMouseAway();
    // Types into a field as a player does: focus, the text, end of editing.
    void Enter(const std::string& field, const std::string& text);
    // Opens the named month choice and taps its item `index` (0 is January).
    void PickMonth(const std::string& dropdown, int index);

    // Draws and compares with tests/data/references/gate/<name>.png.
    void ExpectLooksLike(const std::string& name);

    ScreensReferences _screens;
    GateShopTutorialReferences _gate;

  private:
    HostSettings _previousSettings;
};

}  // namespace floe::test
