#include "fuzz/HeadlessSession.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Renderer.h"
#include "fuzz/FuzzSupport.h"

namespace floe::fuzz {

HeadlessSession& HeadlessSession::Get(bool withHttp) {
    static HeadlessSession* session = new HeadlessSession(withHttp);  // lives until exit, as the game's does
    return *session;
}

HeadlessSession::HeadlessSession(bool withHttp) {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        ::setenv(name, "http://127.0.0.1:9", 1);
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    engine::Log::SetEchoToStderr(false);
    engine::Application::SetOpenURLEnabled(false);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    FuzzSupport::Check(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0, "SDL could not start");
    engine::GameWindow::Def def;
    def.headless = true;
    def.width = 270;
    def.height = 480;
    _window = engine::GameWindow::Create(def);
    FuzzSupport::Check(_window != nullptr, "no headless surface");
    _engine = std::make_unique<engine::Engine>();
    _pump = std::make_unique<engine::EventPump>(_window.get());
    _renderer = std::make_unique<engine::Renderer>(*_window);
    _engine->AddModule(_pump.get());
    if (withHttp) _http = std::make_unique<engine::HttpClient>(_engine.get());
    _engine->AddModule(_renderer.get());
}

void HeadlessSession::Tick(int frames) {
    for (int i = 0; i < frames; ++i)
        _engine->Tick(1.0f / 60.0f);
}

}  // namespace floe::fuzz
