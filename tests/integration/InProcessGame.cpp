/*
 * Builds a headless window, the engine and the game's scenes, then advances them in fixed steps
 * when a test asks. The constructor stops at the first failure with the reason in _error and the
 * later pointers still null, which is why the other methods test those pointers before use. It
 * also sets process-wide state such as the data path and the random seed, so two live instances
 * would overwrite each other's settings.
 */
#include "tests/integration/InProcessGame.h"

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/platform/WindowSignals.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/HostSettings.h"
#include "scenes/GameScenes.h"

namespace floe::test {

InProcessGame::InProcessGame(const std::filesystem::path& dataDir, const Options& o) {
    // Read before the path is replaced, so that the destructor can put it back.
    _previousDataPath = engine::Application::persistentDataPath();
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
    std::vector<std::string> warnings;
    _error =
        HostSettings::Load(engine::Application::dataPath() + "/settings.json", o.settingsFile, &warnings);
    // An early return still leaves a constructed object, so the destructor runs and must cope with
    // the parts not yet made.
    if (!_error.empty()) return;

    engine::LaunchArguments args;
    args.headless = true;
    args.autoplay = o.autoplay;
    args.seed = o.seed;
    engine::LaunchArguments::Set(args);
    // Seeded before the scenes load, so random draws made while loading follow the seed too.
    engine::Random::Seed(o.seed);
    engine::Application::SetForceOffline(o.offline);
    engine::Application::SetOpenURLEnabled(false);
    engine::Log::ResetCounters();
    Debug::ResetErrorCount();

    // SDL reads this hint when video starts, so it must be set first; the dummy driver needs no
    // display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        _error = std::string("SDL could not start: ") + SDL_GetError();
        return;
    }
    _sdl = true;
    // The event queue belongs to the process: input left by an earlier game would otherwise reach
    // this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    engine::GameWindow::Def window;
    window.headless = true;
    window.width = o.width;
    window.height = o.height;
    _window = engine::GameWindow::Create(window, &_error);
    if (!_window) return;
    _pump = std::make_unique<engine::EventPump>(_window.get());
    _renderer = std::make_unique<engine::Renderer>(*_window);
    _renderer->SetDrawEnabled(false);

    // The modules and scenes exactly as the game's host makes them.
    HostSetup setup = GameHostSetup();
    _engine = std::make_unique<engine::Engine>();
    // The engine gets raw pointers while this class keeps ownership, so each module must be
    // removed from the engine before it is freed.
    _engine->AddModule(_pump.get());
    _modules = setup.installModules(*_engine);
    _engine->AddModule(_renderer.get());
    engine::Application::SetPlaying(true);
    setup.registerScenes(_engine->sceneManager());
    if (!_engine->sceneManager().LoadScene(o.throughLoader ? kLoaderSceneName : kGameSceneName))
        _error = "the game's scenes are not registered";
    else
        Tick();
}

InProcessGame::~InProcessGame() {
    if (_engine) {
        engine::Application::SetPlaying(false);
        // The scenes go while the modules are still attached, so objects being torn down do not
        // outlive them.
        _engine->UnloadAllScenes();
        while (!_modules.empty()) {
            _engine->RemoveModule(_modules.back().get());
            _modules.pop_back();
        }
        _engine->RemoveModule(_renderer.get());
        _engine->RemoveModule(_pump.get());
        _engine.reset();
    }
    // The renderer and the pump were built on the window, so they are freed before it.
    _renderer.reset();
    _pump.reset();
    _window.reset();
    engine::Application::SetPersistentDataPath(_previousDataPath);
    if (_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
}

void InProcessGame::Tick() {
    if (_engine) _engine->Tick(kStep);
}

void InProcessGame::RunFor(float seconds) {
    const float start = engine::Time::unscaledTime();
    // Unscaled time keeps the loop going while the game is paused at time scale 0. The small slack
    // absorbs float rounding: for 0.1 s, six steps of 1/60 may add up to just under 0.1, and
    // without it a seventh would run.
    while (_engine && engine::Time::unscaledTime() - start < seconds - 1e-5f)
        _engine->Tick(kStep);
}

SDL_Surface* InProcessGame::Draw() {
    if (!_renderer) return nullptr;
    _renderer->DrawFrame(false);
    return _window->ReadPixels();
}

SDL_Surface* InProcessGame::ReadFrame() {
    return _window ? _window->ReadPixels() : nullptr;
}

void InProcessGame::DrawFrame() {
    if (_renderer) _renderer->DrawFrame(true);
}

bool InProcessGame::SaveScreenshot(const std::string& path) {
    return _renderer && _renderer->SaveScreenshot(path);
}

}  // namespace floe::test
