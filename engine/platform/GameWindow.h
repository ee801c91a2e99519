#pragma once
// The game's window and the SDL renderer that draws into it, or, headless, an off-screen surface drawn
// by SDL's software renderer with no display at all. Owns the letterbox, fullscreen (F11) and the facts
// the frame pacer needs (display refresh rate, whether a present waited for vsync).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Letterbox.h"
#include "engine/platform/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class OpenGlProbe;

class GameWindow {
  public:
    struct Def {
        std::string title = "Floe Fight";
        // Headless, the surface's size in pixels. A window opens at the largest size of the aspect that
        // fits the display's usable area (WindowPlacement), or where the player left it; this size only
        // when the display cannot tell its area.
        int width = 540;
        int height = 960;
        // Room left above the window for the title bar the window manager adds, in points.
        int decorationHeight = 32;
        // Where the window's size and place are remembered between launches (WindowPlacementFile);
        // empty: not remembered.
        std::string placementFile;
        int aspectWidth = 9;
        int aspectHeight = 16;
        bool headless = false;
        bool vsync = true;
        bool fullScreen = false;
        // Where the OpenGL probe's finding is remembered between launches (RendererProbeCache); empty:
        // probe every time.
        std::string rendererProbeFile;
        // The command that answers as OpenGlProbe's child (argv). While nothing is remembered the window
        // draws with SDL's software renderer and the probe runs beside the game; its finding counts from
        // the next launch on. Empty: OpenGL is looked at in this process, which then keeps a software
        // GL's threads and memory for good (tools and benchmarks that live briefly).
        std::vector<std::string> openGlProbeCommand;
        // A probe still silent after this long is stopped and counts as "no usable OpenGL".
        double openGlProbeTimeoutSeconds = 5;
    };

    // nullptr (with `error` set) when SDL cannot give a window or renderer. SDL's video subsystem must
    // be initialised (headless: with the dummy driver).
    static std::unique_ptr<GameWindow> Create(const Def& def, std::string* error = nullptr);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }
    SDL_Window* window() const { return _window; }
    bool headless() const { return _headless; }
    // Name of the SDL render driver in use ("software", "opengl", ...).
    const std::string& rendererName() const { return _rendererName; }
    // Whether this launch ran the OpenGL probe (false: the remembered finding was used).
    bool probedOpenGl() const { return _probedOpenGl; }
    const Letterbox& letterbox() const { return _letterbox; }

    // Resizes, fullscreen key, display changes. Returns true when the event was the window's alone.
    bool HandleEvent(const SDL_Event& event);
    // Counts window events (shown, exposed, resized, focus, ...), render resets and letterbox changes:
    // whatever may have spoilt or moved what the window shows, so it must be drawn again.
    uint64_t changes() const { return _changes; }
    void SetFullScreen(bool fullScreen);
    bool fullScreen() const { return _fullScreen; }
    // The window's size and place in points, as it opened or as the player has since made it.
    WindowRect placement() const;

    // Shows the drawn frame; remembers how long the call blocked. Also takes the OpenGL probe's answer
    // once it has come.
    void Present();
    double lastPresentSeconds() const { return _lastPresentSeconds; }
    bool vsyncRequested() const { return _vsync; }
    int refreshRate() const { return _refreshRate; }

    // The game view of the current (drawn, not yet presented) frame as an opaque ARGB8888 surface the
    // caller frees; nullptr when it cannot be read.
    SDL_Surface* ReadPixels() const;
    // Writes ReadPixels as a PNG.
    bool SaveScreenshot(const std::string& path) const;

  private:
    GameWindow() = default;
    void Refresh();
    // Logs and remembers the probe's finding, once it has one (waiting for it when `wait`).
    void TakeProbeFinding(bool wait);

    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // headless target
    SDL_Renderer* _renderer = nullptr;
    std::string _rendererName;
    std::string _placementFile;
    std::unique_ptr<OpenGlProbe> _probe;
    std::string _probeFile;
    std::string _videoDriver;
    Letterbox _letterbox;
    int _aspectW = 9, _aspectH = 16;
    bool _headless = false;
    bool _probedOpenGl = false;
    bool _vsync = false;
    bool _fullScreen = false;
    int _refreshRate = 60;
    double _lastPresentSeconds = 0;
    uint64_t _changes = 0;
};

}  // namespace engine
