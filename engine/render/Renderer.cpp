#include "engine/render/Renderer.h"

#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldView.h"

namespace engine {

Renderer::Renderer(GameWindow& window)
    : window_(window),
      device_(std::make_unique<RenderDevice>(window.renderer())),
      view_(std::make_unique<WorldView>()) {
    drawables_.reserve(1024);
    overlays_.reserve(32);
}

Renderer::~Renderer() = default;

const WorldView& Renderer::worldView() const {
    return *view_;
}

void Renderer::UpdateCameras() {
    Engine* e = Engine::Current();
    if (!e) return;
    const Letterbox& l = window_.letterbox();
    cameras_.clear();
    e->FindObjectsOfType(cameras_, true);
    for (Camera* c : cameras_)
        c->SetPixelSize(l.viewWidth, l.viewHeight);
}

void Renderer::Render() {
    UpdateCameras();
    presentedLast_ = false;
    if (drawEnabled_) DrawFrame(true);
}

void Renderer::DrawFrame(bool present) {
    // Only a presented frame can be compared with what the screen shows.
    const bool mayLeaveOut = skipUnchanged_ && present;
    const bool mustDraw =
        !mayLeaveOut || window_.changes() != windowChangesSeen_ || skippedInRow_ >= kRedrawAfterSkipped;
    device_->SetRecording(mayLeaveOut);
    const Letterbox& l = window_.letterbox();
    Camera* cam = Camera::main();
    Color background = cam ? cam->backgroundColor() : Color::Black();
    device_->BeginFrame(l.viewX, l.viewY, l.viewWidth, l.viewHeight, background, letterboxColor_);

    if (cam) {
        cam->SetPixelSize(l.viewWidth, l.viewHeight);
        view_->center = cam->transform().position().xy();
        view_->pixelsPerUnit =
            static_cast<float>(l.viewHeight) / (2 * std::max(1e-4f, cam->orthographicSize()));
        view_->width = static_cast<float>(l.viewWidth);
        view_->height = static_cast<float>(l.viewHeight);
        WorldDrawable::Sorted(drawables_);
        for (WorldDrawable* d : drawables_)
            d->DrawWorld(*device_, *view_);
    }
    OverlayDrawer::Sorted(overlays_);
    for (OverlayDrawer* o : overlays_)
        o->DrawOverlay(*device_);

    const bool drawn = device_->FinishFrame(mustDraw);
    device_->EndFrame();
    if (!drawn) {
        ++framesSkipped_;
        ++skippedInRow_;
        return;
    }
    skippedInRow_ = 0;
    windowChangesSeen_ = window_.changes();
    ++framesDrawn_;
    if (present) {
        window_.Present();
        presentedLast_ = true;
    }
}

bool Renderer::SaveScreenshot(const std::string& path) {
    UpdateCameras();
    DrawFrame(false);
    return window_.SaveScreenshot(path);
}

}  // namespace engine
