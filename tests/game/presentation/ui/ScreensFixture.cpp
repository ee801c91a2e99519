#include "tests/game/presentation/ui/ScreensFixture.h"

#include <filesystem>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/presentation/ui/UIAnimator.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/PlayLinks.h"
#include "tests/support/SdlEvents.h"

namespace floe::test {

ScreensFixture::ScreensFixture() {
    _gameDef.warningColor = engine::Color::FromRgb(0xE5484D);
    _gameDef.currencyColorType = GameController::CurrencyColorType::SetToColor;
    _gameDef.currencyColor = engine::Color::FromRgb(0xF2A541);
    _gameDef.currencyRewardVideoAdRewardAmountType =
        GameController::CurrencyRewardVideoAdRewardAmountType::SetToAmount;
    _gameDef.currencyRewardVideoAdRewardAmount = 50;
}

void ScreensFixture::SetUp() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EngineFixture::SetUp();
    // Cases of one test run one after another in the same folder: each starts without a save or a log.
    std::error_code ignored;
    std::filesystem::remove(_dir.path() / "GameData.dat", ignored);
    std::filesystem::remove(_dir.path() / "Debug.dat", ignored);
    _previousDataPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(_dir.str());
}

void ScreensFixture::TearDown() {
    if (_engine && _modulesAdded) {
        _engine->RemoveModule(&_pump);
        _engine->RemoveModule(_renderer.get());
    }
    EngineFixture::TearDown();
    _renderer.reset();
    _window.reset();
    engine::Application::SetPersistentDataPath(_previousDataPath);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void ScreensFixture::Build(const ScreensDef& def, int width, int height) {
    engine::GameWindow::Def window;
    window.headless = true;
    window.width = width;
    window.height = height;
    std::string error;
    _window = engine::GameWindow::Create(window, &error);
    ASSERT_TRUE(_window) << error;
    _renderer = std::make_unique<engine::Renderer>(*_window);
    _renderer->SetDrawEnabled(false);
    _engine->AddModule(&_pump);
    _engine->AddModule(_renderer.get());
    _modulesAdded = true;
    engine::Input::SetLetterbox(engine::Letterbox::Fit(width, height, width, height));

    {
        engine::Engine::ConstructionScope scope;
        engine::SceneObject::Create("Debug")->AddComponent<DebugFile>();
        _save = engine::SceneObject::Create("Save Game Controller")->AddComponent<SaveGameController>();
        _game = engine::SceneObject::Create("Game Controller")->AddComponent<GameController>(_gameDef);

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

        if (_beforeScreens) _beforeScreens();
        _refs = BuildScreens(def);
        _game->links() = GameLinks(_refs.coinView, _refs.scoreView);
    }
    Tick();
}

std::vector<std::string> ScreensFixture::LogMessages() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(_dir.path() / "Debug.dat"));
    for (std::string line; std::getline(in, line);) {
        const size_t marker = line.find(" - Log");
        const size_t colon = marker == std::string::npos ? std::string::npos : line.find(": ", marker);
        out.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
    }
    return out;
}

int ScreensFixture::CountInLog(const std::string& message) const {
    int n = 0;
    for (const std::string& m : LogMessages())
        if (m == message) ++n;
    return n;
}

engine::SceneObject* ScreensFixture::Find(const std::string& name) const {
    engine::SceneObject* o = _refs.controller->sceneObject()->FindChild(name);
    if (!o) o = engine::SceneObject::Find(name);
    return o;
}

engine::Vector2 ScreensFixture::ScreenCentre(const std::string& name) const {
    engine::Canvas::ForceUpdateCanvases();
    engine::SceneObject* o = Find(name);
    if (!o || !o->rectTransform()) return {-1, -1};
    return engine::RectTransformUtility::ScreenRect(*o->rectTransform()).center();
}

bool ScreensFixture::OnScreen(const std::string& name) const {
    engine::Canvas::ForceUpdateCanvases();
    engine::SceneObject* o = Find(name);
    if (!o || !o->rectTransform()) return false;
    engine::Rect r = engine::RectTransformUtility::ScreenRect(*o->rectTransform());
    engine::Vector2 c = r.center();
    return r.width > 1 && r.height > 1 && c.x > 0 && c.y > 0 && c.x < engine::Screen::width() &&
           c.y < engine::Screen::height();
}

void ScreensFixture::ClickAt(engine::Vector2 p) {
    PushMouseMove(p);
    PushMouseButton(true, p);
    Tick();
    PushMouseButton(false, p);
    Tick();
}

void ScreensFixture::ClickOn(const std::string& name) {
    ASSERT_TRUE(OnScreen(name)) << name << " is not on screen";
    ClickAt(ScreenCentre(name));
}

void ScreensFixture::PressKey(SDL_Scancode key) {
    PushKey(key, true);
    Tick();
    PushKey(key, false);
    Tick();
}

void ScreensFixture::WindowEvent(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    SDL_PushEvent(&e);
    Tick();
}

void ScreensFixture::PressGamepadStart() {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 3;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    e.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    Tick();
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Tick();
}

namespace {
class PlainScreen final : public UIScreen {
  public:
    explicit PlainScreen(UIType type) : UIScreen(type) {}
};
}  // namespace

UIScreen* ScreensFixture::AddPlainScreen(UIType type, const std::string& name) {
    engine::SceneObject* screen =
        engine::SceneObject::CreateWithRect(name + " Screen", _refs.canvas->sceneObject());
    screen->rectTransform()->Stretch();
    screen->SetSiblingIndex(Find("HUD Currency Bar")->GetSiblingIndex());
    engine::SceneObject::CreateWithRect(name + " Panel", screen)->rectTransform()->Stretch();
    UIAnimator::Def animator;
    animator.offscreenDistance = 2200;
    screen->AddComponent<UIAnimator>(animator);
    UIScreen* component = screen->AddComponent<PlainScreen>(type);
    UIController::Screens screens = _refs.controller->ScreenReferences();
    if (type == UIType::Shop) screens.uiShop = component;
    if (type == UIType::Tutorial) screens.uiTutorial = component;
    _refs.controller->SetScreens(screens);
    return component;
}

void ScreensFixture::WriteSave(SaveGameData data) {
    data.Version = engine::Application::version();
    data.HashOfContents = SaveGameController::ContentDigest(data.ToJson());
    WriteFile(_dir.path() / "GameData.dat", data.ToJson());
}

void ScreensFixture::WriteTamperedSave(int32_t coins) {
    SaveGameData data;
    data.Version = engine::Application::version();
    data.Coin = coins;
    data.HashOfContents = std::string(64, '0');
    WriteFile(_dir.path() / "GameData.dat", data.ToJson());
}

SDL_Surface* ScreensFixture::Draw() {
    _renderer->DrawFrame(false);
    return _window->ReadPixels();
}

}  // namespace floe::test
