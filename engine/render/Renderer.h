#pragma once
// The frame's draw phase: sets every camera's pixel size, then (when drawing is on) clears to the main
// camera's background, draws the world's sprites and particles in sorting order through the camera,
// then the overlay drawers (canvases), and presents. Headless runs switch drawing off and draw only the
// frames a screenshot needs.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class GameWindow;
class OverlayDrawer;
class StaticWorldCache;
class WorldDrawable;
struct WorldView;

class Renderer final : public EngineModule {
  public:
    // The window (or headless surface) must outlive the renderer.
    explicit Renderer(GameWindow& window);
    ~Renderer() override;

    void Render() override;

    // Draws the current state once; presents unless told not to (a screenshot reads it first).
    void DrawFrame(bool present = true);
    // Draws the current state and writes its game view as a PNG.
    bool SaveScreenshot(const std::string& path);

    void SetDrawEnabled(bool enabled) { _drawEnabled = enabled; }
    bool drawEnabled() const { return _drawEnabled; }
    int64_t framesDrawn() const { return _framesDrawn; }

    // A window showing a still picture (an idle menu) need not be drawn and presented again: with this
    // on, a frame that would draw exactly what the screen shows is left out, unless the window reported
    // an event since the last drawn frame or the last one was drawn `kRedrawAfterSkipped` frames ago.
    // Off by default: benchmarks and tests draw every frame.
    void SetSkipUnchangedFrames(bool skip) { _skipUnchanged = skip; }
    bool skipUnchangedFrames() const { return _skipUnchanged; }
    static constexpr int kRedrawAfterSkipped = 30;
    // Whether the last Render presented a frame, and how many frames were left out so far.
    bool presentedLastFrame() const { return _presentedLast; }
    int64_t framesSkipped() const { return _framesSkipped; }

    // The world's static sprites drawn once into a picture and copied each frame (on by default).
    StaticWorldCache& staticCache() { return *_staticCache; }

    RenderDevice& device() { return *_device; }
    GameWindow& window() { return _window; }

  private:
    void UpdateCameras();

    GameWindow& _window;
    std::unique_ptr<RenderDevice> _device;
    std::unique_ptr<WorldView> _view;
    std::unique_ptr<StaticWorldCache> _staticCache;
    std::vector<WorldDrawable*> _drawables;
    std::vector<OverlayDrawer*> _overlays;
    std::vector<Camera*> _cameras;
    bool _drawEnabled = true;
    int64_t _framesDrawn = 0;
    bool _skipUnchanged = false;
    bool _presentedLast = false;
    int64_t _framesSkipped = 0;
    int _skippedInRow = 0;
    uint64_t _windowChangesSeen = 0;
    Color _letterboxColor = Color::FromRgb(0x1F2428);
};

}  // namespace engine
