#include "app/browser/CanvasResolution.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

namespace floe {

namespace {

// The page's own size and pixel ratio (the screen's, not the one SDL is given), and the share a page
// pinned (0: none).
EM_JS(double, floe_page_width, (), { return window.innerWidth; });
EM_JS(double, floe_page_height, (), { return window.innerHeight; });
EM_JS(double, floe_page_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(double, floe_canvas_css_width, (), { return Module.canvas.getBoundingClientRect().width; });
EM_JS(double, floe_canvas_css_height, (), { return Module.canvas.getBoundingClientRect().height; });
EM_JS(double, floe_render_scale_pin, (), { return Number(Module.floeRenderScalePin) || 0; });
EM_JS(double, floe_last_touch_ms, (), { return Module.floeLastTouchMs || -1e9; });
EM_JS(int, floe_canvas_width, (), { return Module.canvas.width; });
EM_JS(int, floe_canvas_height, (), { return Module.canvas.height; });

// SDL reads the pixel ratio again on the window's resize event and sizes the drawing buffer by it.
EM_JS(void, floe_set_render_scale, (double scale), {
    Module.floeRenderScale = scale;
    window.dispatchEvent(new Event('resize'));
});

constexpr double kQuietMs = 1000;
constexpr double kMostWaitMs = 5000;

}  // namespace

CanvasResolution::CanvasResolution(const engine::RenderScale::Def& def, int referenceWidth,
                                   int referenceHeight, std::function<bool()> inRun)
    : _scale(def),
      _referenceWidth(referenceWidth),
      _referenceHeight(referenceHeight),
      _inRun(std::move(inRun)) {
    WatchPage();
    if (_scale.Pin(floe_render_scale_pin()) || _scale.scale() < 1) Apply();
}

void CanvasResolution::BeginFrame() {
    const double now = emscripten_get_now();
    bool changed = WatchPage();
    _scale.HoldStepUp(_inRun && _inRun());
    if (_frameStartMs >= 0) changed |= _scale.AddFrame((now - _frameStartMs) / 1000.0, _lastWorkSeconds);
    _frameStartMs = now;
    if (changed && _pendingSinceMs < 0) _pendingSinceMs = now;
    // A tap whose finger goes down and up within the long frame of a new size would be lost: a new size
    // waits for a moment without one, or for so long that the frames' cost matters more.
    if (_pendingSinceMs >= 0 &&
        (now - floe_last_touch_ms() >= kQuietMs || now - _pendingSinceMs >= kMostWaitMs)) {
        _pendingSinceMs = -1;
        Apply();
    }
}

void CanvasResolution::EndFrame() {
    if (_frameStartMs >= 0) _lastWorkSeconds = (emscripten_get_now() - _frameStartMs) / 1000.0;
}

bool CanvasResolution::WatchPage() {
    const double w = floe_page_width(), h = floe_page_height(), ratio = floe_page_ratio();
    if (w == _pageWidth && h == _pageHeight && ratio == _pageRatio) return false;
    _pageWidth = w, _pageHeight = h, _pageRatio = ratio;
    return _scale.SetFloor(engine::RenderScale::FloorFor(floe_canvas_css_width(), floe_canvas_css_height(),
                                                         ratio, _referenceWidth, _referenceHeight));
}

void CanvasResolution::Apply() {
    floe_set_render_scale(_scale.scale());
    std::printf("floefight: render scale %.3f (canvas %d x %d, floor %.3f)\n", _scale.scale(),
                floe_canvas_width(), floe_canvas_height(), _scale.floor());
    std::fflush(stdout);
}

}  // namespace floe
