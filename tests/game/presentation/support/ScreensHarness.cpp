/*
 * Brings SDL up on a driver without a display, points the engine's data folder at a temporary
 * directory, and takes both down again after the test. OpenWindow uses the engine that SetUp
 * prepares, and the log, save and world builders add their objects to the scene being made.
 * Queries look objects up through the derived fixture's Find and measure them after a forced
 * layout. Clicks enter as SDL events and take effect when Tick runs a frame.
 */
#include "tests/game/presentation/support/ScreensHarness.h"

#include <filesystem>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "tests/support/SdlEvents.h"

namespace floe::test {

void ScreensHarness::SetUp() {
    // SDL picks its video driver while the subsystem starts, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // SDL's event queue belongs to the whole process; a click left over from an earlier test would
    // otherwise reach this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EngineFixture::SetUp();
    // Cases of one test run one after another in the same folder: each starts without a save or a log.
    std::error_code ignored;
    // With the error_code overload a file that is not there is no failure and nothing is thrown.
    std::filesystem::remove(_dir.path() / "GameData.dat", ignored);
    std::filesystem::remove(_dir.path() / "Debug.dat", ignored);
    _previousDataPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(_dir.str());
}

void ScreensHarness::TearDown() {
    // The engine was handed plain pointers to these two members, so they leave it before the
    // renderer is destroyed below. A test that opened no window has nothing to remove.
    if (_engine && _modulesAdded) {
        _engine->RemoveModule(&_pump);
        _engine->RemoveModule(_renderer.get());
    }
    EngineFixture::TearDown();
    // The renderer was built on *_window, so it goes first, and both go before SDL's video is
    // quit.
    _renderer.reset();
    _window.reset();
    engine::Application::SetPersistentDataPath(_previousDataPath);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void ScreensHarness::OpenWindow(int width, int height) {
    engine::GameWindow::Def window;
    window.headless = true;
    window.width = width;
    window.height = height;
    std::string error;
    _window = engine::GameWindow::Create(window, &error);
    // ASSERT_TRUE leaves only this function: after a failure no renderer is made and no module
    // added, but the caller runs on.
    ASSERT_TRUE(_window) << error;
    _renderer = std::make_unique<engine::Renderer>(*_window);
    _renderer->SetDrawEnabled(false);
    _engine->AddModule(&_pump);
    _engine->AddModule(_renderer.get());
    _modulesAdded = true;
    // Window and view get the same size, so at 540 by 960 there are no bars and mouse positions
    // need no scaling.
    engine::Input::SetLetterbox(engine::Letterbox::Fit(width, height, width, height));
}

void ScreensHarness::AddLogAndSave() {
    engine::SceneObject::Create("Debug")->AddComponent<DebugFile>();
    _save = engine::SceneObject::Create("Save Game Controller")->AddComponent<SaveGameController>();
}

void ScreensHarness::AddWorld() {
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
}

std::vector<std::string> ScreensHarness::LogMessages() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(_dir.path() / "Debug.dat"));
    for (std::string line; std::getline(in, line);) {
        const size_t marker = line.find(" - Log");
        // The search for the colon starts at the marker, so colons in a time before it do not cut
        // the line: "10:20:30 - LogError: Saved: ok" gives "Saved: ok". A line without the marker
        // is kept whole.
        const size_t colon = marker == std::string::npos ? std::string::npos : line.find(": ", marker);
        out.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
    }
    return out;
}

engine::Vector2 ScreensHarness::ScreenCentre(const std::string& name) const {
    engine::Canvas::ForceUpdateCanvases();
    engine::SceneObject* o = Find(name);
    // A missing object, or one without a rect transform, answers with a point outside the view
    // instead of failing.
    if (!o || !o->rectTransform()) return {-1, -1};
    return engine::RectTransformUtility::ScreenRect(*o->rectTransform()).center();
}

bool ScreensHarness::OnScreen(const std::string& name) const {
    engine::Canvas::ForceUpdateCanvases();
    engine::SceneObject* o = Find(name);
    if (!o || !o->rectTransform()) return false;
    engine::Rect r = engine::RectTransformUtility::ScreenRect(*o->rectTransform());
    engine::Vector2 c = r.center();
    // Judged by the centre, so a partly hidden object still counts: in a view 540 wide, a rect 150
    // wide from x = -50 has its centre at 25 and passes, while one from x = -100 has it at -25 and
    // fails. A rect collapsed to a pixel or less fails too. What covers the object is not looked
    // at.
    return r.width > 1 && r.height > 1 && c.x > 0 && c.y > 0 && c.x < engine::Screen::width() &&
           c.y < engine::Screen::height();
}

void ScreensHarness::ClickAt(engine::Vector2 p) {
    // The pointer has to be over the target before the button goes down.
    PushMouseMove(p);
    PushMouseButton(true, p);
    Tick();
    PushMouseButton(false, p);
    Tick();
}

void ScreensHarness::ClickOn(const std::string& name) {
    ASSERT_TRUE(OnScreen(name)) << name << " is not on screen";
    ClickAt(ScreenCentre(name));
}

SDL_Surface* ScreensHarness::Draw() {
    _renderer->DrawFrame(false);
    return _window->ReadPixels();
}

}  // namespace floe::test
