#include "tools/art_sizes/BotSession.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteArt.h"
#include "game/play/game_flow/HostSettings.h"

namespace floe::art {

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The whole drawing's size for a raster of a sprite's region, as the baker makes levels.
DrawnSizes::Size WholeDrawing(const engine::Sprite& sprite, int width, int height) {
    const engine::Rect region = sprite.region();
    const engine::Vector2 doc = sprite.documentSize();
    if (region.x == 0 && region.y == 0 && region.width == doc.x && region.height == doc.y)
        return {width, height};
    return {static_cast<int>(std::ceil(doc.x * width / region.width - 1e-3f)),
            static_cast<int>(std::ceil(doc.y * height / region.height - 1e-3f))};
}

}  // namespace

bool RunBotSession(const BotSessionDef& def, DrawnSizes& into, std::string* why) {
    // The caller's data folder comes back however the session ends.
    struct RestoreDataPath {
        std::string path;
        ~RestoreDataPath() { engine::Application::SetPersistentDataPath(path); }
    } restore{engine::Application::persistentDataPath()};
    engine::Application::SetPersistentDataPath(def.dataDir);
    std::vector<std::string> warnings;
    if (std::string e = HostSettings::Load(engine::Application::dataPath() + "/settings.json", "", &warnings);
        !e.empty()) {
        if (why) *why = e;
        return false;
    }
    engine::LaunchArguments args;
    args.headless = true;
    args.autoplay = true;
    args.seed = def.seed;
    engine::LaunchArguments::Set(args);
    engine::Random::Seed(def.seed);
    // Offline: the banner slot shows its placeholder art rather than waiting on a feed.
    engine::Application::SetForceOffline(true);
    engine::Application::SetOpenURLEnabled(false);

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        if (why) *why = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    bool ok = false;
    {
        engine::GameWindow::Def windowDef;
        windowDef.headless = true;
        windowDef.width = def.width;
        windowDef.height = def.height;
        std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Create(windowDef, why);
        if (window) {
            engine::EventPump pump(window.get());
            engine::Renderer renderer(*window);
            renderer.SetDrawEnabled(true);
            const std::string artFolder = engine::Application::assetsPath() + "/art/";
            const std::string view = std::to_string(def.width) + "x" + std::to_string(def.height);
            engine::SpriteArt::SetRasterObserver([&](const engine::Sprite& sprite, int w, int h) {
                if (sprite.path().compare(0, artFolder.size(), artFolder) != 0) return;
                const auto [dw, dh] = WholeDrawing(sprite, w, h);
                into.Add(sprite.path().substr(artFolder.size()), view, dw, dh);
            });

            // The modules and scenes exactly as the game's host makes them.
            HostSetup setup = GameHostSetup();
            auto engine = std::make_unique<engine::Engine>();
            engine->AddModule(&pump);
            std::vector<std::unique_ptr<engine::EngineModule>> modules = setup.installModules(*engine);
            engine->AddModule(&renderer);
            engine::Application::SetPlaying(true);
            setup.registerScenes(engine->sceneManager());
            ok = engine->sceneManager().LoadScene(setup.firstScene);
            if (!ok && why) *why = "the game's first scene is not registered";
            while (ok && engine::Time::unscaledTime() < def.seconds && !engine->quitRequested() &&
                   !engine::Application::quitRequested())
                engine->Tick(kStep);

            engine::Application::SetPlaying(false);
            engine->UnloadAllScenes();
            while (!modules.empty()) {
                engine->RemoveModule(modules.back().get());
                modules.pop_back();
            }
            engine->RemoveModule(&renderer);
            engine->RemoveModule(&pump);
            engine.reset();
            engine::SpriteArt::SetRasterObserver({});
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
    if (ok)
        into.Note(std::to_string(def.width) + "x" + std::to_string(def.height) + " seed " +
                  std::to_string(def.seed) + ", " + std::to_string(static_cast<int>(def.seconds)) + " s");
    return ok;
}

}  // namespace floe::art
