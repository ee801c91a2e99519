#include "tests/game/presentation/ui_gate/GateFixture.h"

#include <filesystem>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowSignals.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/game_flow/AssetController.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/PlayLinks.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SdlEvents.h"

namespace floe::test {

void GateFixture::SetUp() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EngineFixture::SetUp();
    // A table test builds afresh in the same folder: nothing of the last build stays.
    std::filesystem::remove(_dir.path() / "GameData.dat");
    std::filesystem::remove(_dir.path() / "Debug.dat");
    _previousDataPath = engine::Application::persistentDataPath();
    _previousSettings = HostSettings::Current();
    engine::Application::SetPersistentDataPath(_dir.str());
    engine::Application::SetOpenURLEnabled(false);
}

void GateFixture::TearDown() {
    if (_engine && _modulesAdded) {
        _engine->RemoveModule(&_pump);
        _engine->RemoveModule(_renderer.get());
    }
    EngineFixture::TearDown();
    _renderer.reset();
    _window.reset();
    engine::Application::SetPersistentDataPath(_previousDataPath);
    HostSettings::Current() = _previousSettings;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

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
    std::optional<SaveGameData> data =
        SaveGameData::FromJson(ReadFile(_dir.path() / "GameData.dat"), nullptr);
    EXPECT_TRUE(data) << "GameData.dat is not a save file";
    return data.value_or(SaveGameData{});
}

void GateFixture::Build(const Options& options) {
    if (options.prepare) options.prepare();
    engine::GameWindow::Def window;
    window.headless = true;
    window.width = options.width;
    window.height = options.height;
    std::string error;
    _window = engine::GameWindow::Create(window, &error);
    ASSERT_TRUE(_window) << error;
    _renderer = std::make_unique<engine::Renderer>(*_window);
    _renderer->SetDrawEnabled(false);
    _engine->AddModule(&_pump);
    _engine->AddModule(_renderer.get());
    _modulesAdded = true;
    engine::Input::SetLetterbox(
        engine::Letterbox::Fit(options.width, options.height, options.width, options.height));

    {
        engine::Engine::ConstructionScope scope;
        engine::SceneObject::Create("Debug")->AddComponent<DebugFile>();
        _save = engine::SceneObject::Create("Save Game Controller")->AddComponent<SaveGameController>();
        engine::SceneObject::Create("Asset Controller")->AddComponent<AssetController>();
        GameController::Def gameDef;
        gameDef.currencyColorType = GameController::CurrencyColorType::SetToColor;
        gameDef.currencyColor = engine::Color::FromRgb(0xF2A541);
        _game = engine::SceneObject::Create("Game Controller")->AddComponent<GameController>(gameDef);

        // A bit of the world behind the screens: the water and the floe, as the game shows them.
        engine::SceneObject* cam = engine::SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        engine::Camera::Def camera;
        camera.orthographicSize = 12;
        camera.backgroundColor = engine::Color::FromRgb(0x1B4F7A);
        cam->AddComponent<engine::Camera>(camera);
        engine::SpriteRenderer::Def floe;
        floe.sprite = engine::Sprite::Load("world/floe.svg");
        engine::SceneObject::Create("Floe")->AddComponent<engine::SpriteRenderer>(floe);

        _screens = BuildScreens(options.screens);
        _game->links() = GameLinks(_screens.coinView, _screens.scoreView);
        _gate = BuildGateShopTutorial(_screens, options.gate);
    }
    Tick();
}

std::vector<std::string> GateFixture::LogMessages() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(_dir.path() / "Debug.dat"));
    for (std::string line; std::getline(in, line);) {
        const size_t marker = line.find(" - Log");
        const size_t colon = marker == std::string::npos ? std::string::npos : line.find(": ", marker);
        out.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
    }
    return out;
}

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

engine::Vector2 GateFixture::ScreenCentre(const std::string& name) const {
    engine::Canvas::ForceUpdateCanvases();
    engine::SceneObject* o = Find(name);
    if (!o || !o->rectTransform()) return {-1, -1};
    return engine::RectTransformUtility::ScreenRect(*o->rectTransform()).center();
}

bool GateFixture::OnScreen(const std::string& name) const {
    engine::Canvas::ForceUpdateCanvases();
    engine::SceneObject* o = Find(name);
    if (!o || !o->rectTransform() || !o->activeInHierarchy()) return false;
    engine::Rect r = engine::RectTransformUtility::ScreenRect(*o->rectTransform());
    engine::Vector2 c = r.center();
    return r.width > 1 && r.height > 1 && c.x > 0 && c.y > 0 && c.x < engine::Screen::width() &&
           c.y < engine::Screen::height();
}

void GateFixture::ClickAt(engine::Vector2 p) {
    PushMouseMove(p);
    PushMouseButton(true, p);
    Tick();
    PushMouseButton(false, p);
    Tick();
}

void GateFixture::ClickOn(const std::string& name) {
    ASSERT_TRUE(OnScreen(name)) << name << " is not on screen";
    ClickAt(ScreenCentre(name));
}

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
    item->GetComponent<engine::Button>()->Press();
    Tick();
}

SDL_Surface* GateFixture::Draw() {
    _renderer->DrawFrame(false);
    return _window->ReadPixels();
}

void GateFixture::ExpectLooksLike(const std::string& name) {
    MoveMouseAway();
    RunFor(0.2f);
    SDL_Surface* picture = Draw();
    ASSERT_TRUE(picture);
    ImageCompareOptions tolerance;
    tolerance.channelTolerance = 24;
    tolerance.maxDifferingFraction = 0.01;
    const ImageCompareResult result = CompareToReference(picture, "gate/" + name, tolerance);
    SDL_FreeSurface(picture);
    EXPECT_TRUE(result.match) << result.message;
}

}  // namespace floe::test
