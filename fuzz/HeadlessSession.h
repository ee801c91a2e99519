#pragma once
// A headless game view for fuzz targets that draw: SDL on its dummy driver, a small off-screen surface
// drawn by the software renderer, the event pump, and (when asked) the HTTP client. Made once per
// process. Requests to anything but this machine are sent to a closed local port instead (a proxy that
// is not there), so a page or reply under test can never reach the network.

#include <memory>

namespace engine {
class Engine;
class EventPump;
class GameWindow;
class HttpClient;
class Renderer;
}  // namespace engine

namespace floe::fuzz {

class HeadlessSession {
  public:
    static HeadlessSession& Get(bool withHttp);
    engine::Engine& engine() { return *_engine; }
    engine::Renderer& renderer() { return *_renderer; }
    void Tick(int frames = 1);

  private:
    explicit HeadlessSession(bool withHttp);
    std::unique_ptr<engine::GameWindow> _window;
    std::unique_ptr<engine::EventPump> _pump;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::HttpClient> _http;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace floe::fuzz
