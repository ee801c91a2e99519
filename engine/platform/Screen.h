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
    static int width() { return s_.width; }
    static int height() { return s_.height; }
    // Output pixels per window point (2 on a typical high-DPI display).
    static float dpiScale() { return s_.dpiScale; }
    // Dots per inch of the display (96 when it cannot be asked).
    static float dpi() { return s_.dpi; }
    static int currentRefreshRate() { return s_.refreshRate; }
    static bool fullScreen() { return s_.fullScreen; }
    // Switches the window to desktop fullscreen and back (F11 does the same). No effect headless.
    static void SetFullScreen(bool fullScreen);

    using State = ScreenState;
    // Used by the window.
    static void Set(const State& state) { s_ = state; }
    static const State& state() { return s_; }
    static void SetWindow(GameWindow* window) { window_ = window; }
    static GameWindow* window() { return window_; }

  private:
    static inline State s_{};
    static inline GameWindow* window_ = nullptr;
};

}  // namespace engine
