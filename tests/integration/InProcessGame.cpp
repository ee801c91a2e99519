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
    previousDataPath_ = engine::Application::persistentDataPath();
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
    std::vector<std::string> warnings;
    error_ =
        HostSettings::Load(engine::Application::dataPath() + "/settings.json", o.settingsFile, &warnings);
    if (!error_.empty()) return;

    engine::LaunchArguments args;
    args.headless = true;
    args.autoplay = o.autoplay;
    args.seed = o.seed;
    engine::LaunchArguments::Set(args);
    engine::Random::Seed(o.seed);
    engine::Application::SetForceOffline(o.offline);
    engine::Application::SetOpenURLEnabled(false);
    engine::Input::Reset();
    engine::WindowSignals::Reset();
    engine::Time::SetTimeScale(1);
    engine::Log::ResetCounters();
    Debug::ResetErrorCount();

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = std::string("SDL could not start: ") + SDL_GetError();
        return;
    }
    sdl_ = true;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    engine::GameWindow::Def window;
    window.headless = true;
    window.width = o.width;
    window.height = o.height;
    window_ = engine::GameWindow::Create(window, &error_);
    if (!window_) return;
    pump_ = std::make_unique<engine::EventPump>(window_.get());
    renderer_ = std::make_unique<engine::Renderer>(*window_);
    renderer_->SetDrawEnabled(false);

    // The modules and scenes exactly as the game's host makes them.
    HostSetup setup = GameHostSetup();
    engine_ = std::make_unique<engine::Engine>();
    engine_->AddModule(pump_.get());
    modules_ = setup.installModules(*engine_);
    engine_->AddModule(renderer_.get());
    engine::Application::SetPlaying(true);
    setup.registerScenes(engine_->sceneManager());
    if (!engine_->sceneManager().LoadScene(o.throughLoader ? kLoaderSceneName : kGameSceneName))
        error_ = "the game's scenes are not registered";
    else
        Tick();
}

InProcessGame::~InProcessGame() {
    if (engine_) {
        engine::Application::SetPlaying(false);
        engine_->UnloadAllScenes();
        while (!modules_.empty()) {
            engine_->RemoveModule(modules_.back().get());
            modules_.pop_back();
        }
        engine_->RemoveModule(renderer_.get());
        engine_->RemoveModule(pump_.get());
        engine_.reset();
    }
    renderer_.reset();
    pump_.reset();
    window_.reset();
    engine::Input::Reset();
    engine::WindowSignals::Reset();
    engine::Time::SetTimeScale(1);
    engine::Application::SetPersistentDataPath(previousDataPath_);
    if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
}

void InProcessGame::Tick() {
    if (engine_) engine_->Tick(kStep);
}

void InProcessGame::RunFor(float seconds) {
    const float start = engine::Time::unscaledTime();
    while (engine_ && engine::Time::unscaledTime() - start < seconds - 1e-5f)
        engine_->Tick(kStep);
}

SDL_Surface* InProcessGame::Draw() {
    if (!renderer_) return nullptr;
    renderer_->DrawFrame(false);
    return window_->ReadPixels();
}

bool InProcessGame::SaveScreenshot(const std::string& path) {
    return renderer_ && renderer_->SaveScreenshot(path);
}

}  // namespace floe::test
