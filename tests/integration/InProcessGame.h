#pragma once
// The whole game in this process, set up as the game's host sets it up (host settings, data folder,
// seed, the physics, audio and HTTP modules, the game's scenes), drawn headless by the software renderer
// into a surface of any size, so a test can look inside the running scene. One at a time.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Renderer.h"

namespace floe::test {

class InProcessGame {
  public:
    struct Options {
        int width = 540;
        int height = 960;
        bool autoplay = false;
        uint64_t seed = 1;
        bool offline = true;
        // The loader scene first, as the game starts; or straight into the Game scene.
        bool throughLoader = false;
        // A JSON file whose keys override the shipped host settings, as --settings gives; none when empty.
        std::string settingsFile = {};
    };
    InProcessGame(const std::filesystem::path& dataDir, const Options& options);
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // Empty when the game is running; otherwise why it could not start.
    const std::string& error() const { return _error; }

    static constexpr float kStep = 1.0f / 60.0f;
    void Tick();
    void RunFor(float seconds);

    // The frame as it is now; the caller frees it.
    SDL_Surface* Draw();
    // The picture the last drawn frame left (with drawing on, what the last Tick showed); the caller
    // frees it.
    SDL_Surface* ReadFrame();
    // Draws and presents the frame as a window would, every step of it through the static picture.
    void DrawFrame();
    engine::Renderer& renderer() { return *_renderer; }
    bool SaveScreenshot(const std::string& path);

  private:
    std::string _previousDataPath;
    std::string _error;
    std::unique_ptr<engine::GameWindow> _window;
    std::unique_ptr<engine::EventPump> _pump;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::Engine> _engine;
    std::vector<std::unique_ptr<engine::EngineModule>> _modules;
    bool _sdl = false;
};

}  // namespace floe::test
