/*
 * Takes each frame from sizing the cameras to presenting it. Render and SaveScreenshot both go
 * through UpdateCameras and DrawFrame, which settles beforehand whether the frame may be left out,
 * hands the drawing to the device and learns from FinishFrame whether it was drawn. The skip
 * counters and the last seen window change count carry that decision from one frame to the next.
 */
#include "engine/render/Renderer.h"

#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/StaticWorldCache.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldView.h"

namespace engine {

Renderer::Renderer(GameWindow& window)
    : _window(window),
      _device(std::make_unique<RenderDevice>(window.renderer())),
      _view(std::make_unique<WorldView>()),
      _staticCache(std::make_unique<StaticWorldCache>()) {
    _drawables.reserve(1024);
    _overlays.reserve(32);
}

Renderer::~Renderer() = default;

void Renderer::UpdateCameras() {
    Engine* e = Engine::Current();
    if (!e) return;
    const Letterbox& l = _window.letterbox();
    _cameras.clear();
    e->FindObjectsOfType(_cameras, true);
    for (Camera* c : _cameras)
        c->SetPixelSize(l.viewWidth, l.viewHeight);
}

void Renderer::Render() {
    UpdateCameras();
    _presentedLast = false;
    if (_drawEnabled) DrawFrame(true);
}

void Renderer::DrawFrame(bool present) {
    // Only a presented frame can be compared with what the screen shows.
    const bool mayLeaveOut = _skipUnchanged && present;
    // After 30 frames skipped in a row the 31st is drawn even if nothing changed.
    const bool mustDraw =
        !mayLeaveOut || _window.changes() != _windowChangesSeen || _skippedInRow >= kRedrawAfterSkipped;
    _device->SetRecording(mayLeaveOut);
    const Letterbox& l = _window.letterbox();
    Camera* cam = Camera::main();
    Color background = cam ? cam->backgroundColor() : Color::Black();
    size_t cached = 0;  // leading drawables the static picture stands for
    if (cam) {
        cam->SetPixelSize(l.viewWidth, l.viewHeight);
        _view->center = cam->transform().position().xy();
        // orthographicSize is half the view's height in world units: 1280 pixels at size 5 give
        // 128 pixels per unit. The lower bound prevents division by zero.
        _view->pixelsPerUnit =
            static_cast<float>(l.viewHeight) / (2 * std::max(1e-4f, cam->orthographicSize()));
        _view->width = static_cast<float>(l.viewWidth);
        _view->height = static_cast<float>(l.viewHeight);
        WorldDrawable::Sorted(_drawables);
        // Must precede BeginFrame, which clears only the bars when the count is above zero.
        cached = _staticCache->Prepare(*_device, *cam, *_view, _drawables);
    }
    _device->BeginFrame(l.viewX, l.viewY, l.viewWidth, l.viewHeight, background, _letterboxColor, cached > 0);

    if (cam) {
        if (cached > 0) _staticCache->Draw(*_device, *_view);
        for (size_t i = cached; i < _drawables.size(); ++i)
            _drawables[i]->DrawWorld(*_device, *_view);
    }
    OverlayDrawer::Sorted(_overlays);
    for (OverlayDrawer* o : _overlays)
        o->DrawOverlay(*_device);

    // Must come before EndFrame, which would itself draw a recorded frame still unfinished, so
    // none could be left out.
    const bool drawn = _device->FinishFrame(mustDraw);
    _device->EndFrame();
    if (!drawn) {
        ++_framesSkipped;
        ++_skippedInRow;
        return;
    }
    _skippedInRow = 0;
    _windowChangesSeen = _window.changes();
    ++_framesDrawn;
    if (present) {
        _window.Present();
        _presentedLast = true;
    }
}

bool Renderer::SaveScreenshot(const std::string& path) {
    UpdateCameras();
    // Bypasses Render's _drawEnabled check, so screenshots work with drawing switched off.
    DrawFrame(false);
    return _window.SaveScreenshot(path);
}

}  // namespace engine
