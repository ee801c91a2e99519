/*
 * Builds the scene for the gate tests, gives them a save file to start from, and drives and
 * inspects the screens. A test writes its save first, then calls Build, works the UI with the
 * helpers, and may read the save back or compare a picture. Find, OnScreen and the input helpers
 * use the screens that Build stores, so they need it to have run.
 */
#include "tests/game/presentation/ui_gate/GateFixture.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowSignals.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/play/game_flow/AssetController.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/PlayLinks.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SdlEvents.h"

namespace floe::test {

// The host settings are shared by the whole process, so a copy is kept here and put back in
// TearDown.
void GateFixture::SetUp() {
    ScreensHarness::SetUp();
    _previousSettings = HostSettings::Current();
    engine::Application::SetOpenURLEnabled(false);
}

// The settings are restored last, so changes made while the scene is torn down are undone as well.
void GateFixture::TearDown() {
    ScreensHarness::TearDown();
    HostSettings::Current() = _previousSettings;
}

// The edit runs before the version and the digest are set, so it cannot change either of them. The
// digest is taken while its own field is empty and is then written into that field. An empty
// function leaves the defaults.
void GateFixture::WriteSave(const std::function<void(SaveGameData&)>& edit) {
    SaveGameData data;
    data.AgeRangeType = AgeRangeType::EighteenAndOlder;
    data.TutorialEnabled = false;
    if (edit) edit(data);
    data.Version = engine::Application::version();
    data.HashOfContents.clear();
    data.HashOfContents = SaveGameController::ContentDigest(data.ToJson());
    WriteFile(_dir.path() / "GameData.dat", data.ToJson());
}

SaveGameData GateFixture::Reload() const {
    // Coins bought with are saved in the background; what counts is what reaches the disk.
    if (_save) _save->WaitForBackgroundSave();
    std::optional<SaveGameData> data =
        SaveGameData::FromJson(ReadFile(_dir.path() / "GameData.dat"), nullptr);
    // This failure does not stop the test: the caller gets a default record and goes on.
    EXPECT_TRUE(data) << "GameData.dat is not a save file";
    return data.value_or(SaveGameData{});
}

void GateFixture::Build(const Options& options) {
    if (options.prepare) options.prepare();
    OpenWindow(options.width, options.height);
    // A failed ASSERT inside OpenWindow returns only from there, so Build has to check for itself
    // before using the window.
    if (HasFatalFailure()) return;

    {
        engine::Engine::ConstructionScope scope;
        AddLogAndSave();
        engine::SceneObject::Create("Asset Controller")->AddComponent<AssetController>();
        GameController::Def gameDef;
        gameDef.currencyColorType = GameController::CurrencyColorType::SetToColor;
        gameDef.currencyColor = engine::Color::FromRgb(0xF2A541);
        _game = engine::SceneObject::Create("Game Controller")->AddComponent<GameController>(gameDef);

        AddWorld();

        _screens = BuildScreens(options.screens);
        // The links need the coin and score views, which exist only after BuildScreens.
        _game->links() = GameLinks(_screens.coinView, _screens.scoreView);
        _gate = BuildGateShopTutorial(_screens, options.gate);
    }
    Tick();
}

// The walk takes the last child first and returns the first match, so names should be unique
// within the UI.
engine::SceneObject* GateFixture::Find(const std::string& name) const {
    if (engine::SceneObject* o = engine::SceneObject::Find(name)) return o;
    // Inactive objects: search the UI tree.
    std::vector<engine::SceneObject*> open{_screens.controller->sceneObject()};
    while (!open.empty()) {
        engine::SceneObject* o = open.back();
        open.pop_back();
        if (o->name() == name) return o;
        for (engine::SceneObject* child : o->children())
            open.push_back(child);
    }
    return nullptr;
}

bool GateFixture::OnScreen(const std::string& name) const {
    engine::SceneObject* o = Find(name);
    // Find also returns inactive objects, so activity is checked here before the base class looks.
    return o && o->activeInHierarchy() && ScreensHarness::OnScreen(name);
}

// Moves the pointer into a corner, so no button is drawn hovered.
void GateFixture::MoveMouseAway() {
    PushMouseMove({1, static_cast<float>(engine::Screen::height() - 1)});
    Tick();
}

void GateFixture::Enter(const std::string& field, const std::string& text) {
    auto* input = Get<engine::InputField>(field);
    ASSERT_TRUE(input) << field;
    input->ActivateInputField();
    input->SetText(text);
    input->DeactivateInputField();
}

void GateFixture::PickMonth(const std::string& dropdown, int index) {
    auto* choice = Get<engine::Dropdown>(dropdown);
    ASSERT_TRUE(choice) << dropdown;
    ClickOn(dropdown);
    ASSERT_TRUE(choice->isExpanded());
    engine::SceneObject* item =
        choice->listObject()->FindChild("Viewport/Content/Item " + std::to_string(index));
    ASSERT_TRUE(item);
    // Pressed directly and not by position, so a month scrolled out of view can be picked too.
    item->GetComponent<engine::Button>()->Press();
    Tick();
}

void GateFixture::ExpectLooksLike(const std::string& name) {
    MoveMouseAway();
    RunFor(0.2f);
    SDL_Surface* picture = Draw();
    ASSERT_TRUE(picture);
    ImageCompareOptions tolerance;
    // Small rendering differences pass: in a 540 x 960 picture up to 5184 of the 518400 pixels may
    // differ by more than 24 in a channel.
    tolerance.channelTolerance = 24;
    tolerance.maxDifferingFraction = 0.01;
    const ImageCompareResult result = CompareToReference(picture, "gate/" + name, tolerance);
    // The caller owns the surface that Draw returns, so it is freed here, before the result is
    // checked.
    SDL_FreeSurface(picture);
    EXPECT_TRUE(result.match) << result.message;
}

}  // namespace floe::test
