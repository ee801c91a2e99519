#pragma once
// Facts about the game's view as game code sees them. width and height are the letterboxed game view in
// pixels (what the camera and screen-space canvases cover); the window reports changes here.

namespace engine {

class GameWindow;

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpiScale = 1;
    float dpi = 96;
    int refreshRate = 60;
    bool fullScreen = false;
};

class Screen {
  public:
    static int width() { return _s.width; }
    static int height() { return _s.height; }
    // Output pixels per window point (2 on a typical high-DPI display).
    static float dpiScale() { return _s.dpiScale; }
    // Dots per inch of the display (96 when it cannot be asked).
    static float dpi() { return _s.dpi; }
    static int currentRefreshRate() { return _s.refreshRate; }
    static bool fullScreen() { return _s.fullScreen; }
    // Switches the window to desktop fullscreen and back (F11 does the same). No effect headless.
    static void SetFullScreen(bool fullScreen);

    using State = ScreenState;
    // Used by the window.
    static void Set(const State& state) { _s = state; }
    static const State& state() { return _s; }
    static void SetWindow(GameWindow* window) { _window = window; }
    static GameWindow* window() { return _window; }

  private:
    static inline State _s{};
    static inline GameWindow* _window = nullptr;
};

}  // namespace engine
