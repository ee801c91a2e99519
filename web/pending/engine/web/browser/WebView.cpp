// Stands in for the browser's own web view until it is in the tree (see web/pending/README.md): the
// view takes no page, so the banner never shows; showing and hiding still run their course, so the
// code that waits for them goes on.

#include "engine/web/WebView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/web/WebViewFonts.h"

namespace engine {

// This build has neither litehtml's container nor its pictures; the view never makes them.
class WebViewContainer {};
class WebViewImages {};

WebView::WebView(const Def& def)
    : _def(def),
      _pageScale(def.pageScale > 0 ? def.pageScale : 1),
      _openLinksExternally(def.openLinksInExternalBrowser),
      _background(def.backgroundColor),
      _filter(def.inputPriority) {}

WebView::~WebView() {
    Unregister(this);
}

void WebView::OnEnable() {
    Register(this);
}

void WebView::OnDisable() {
    Unregister(this);
    _filter.Clear();
}

void WebView::SetFrame(Rect viewRect) {
    _frame = {viewRect.x, viewRect.y, std::max(0.0f, viewRect.width), std::max(0.0f, viewRect.height)};
}

void WebView::SetPageScale(float pixelsPerCssPixel) {
    if (pixelsPerCssPixel > 0) _pageScale = pixelsPerCssPixel;
}

bool WebView::LoadHTMLString(const std::string&, const std::string&) {
    static bool told = false;
    if (!told) {
        told = true;
        Log::Warning("Web view: this build shows no pages yet; the banner stays hidden");
    }
    return false;
}

bool WebView::imagesLoading() const {
    return false;
}

int WebView::contentWidth() const {
    return 0;
}

int WebView::contentHeight() const {
    return 0;
}

void WebView::Show(bool fade, Edge edge, float duration, std::function<void()> completion) {
    Transition(1, fade, edge, duration, std::move(completion));
}

void WebView::Hide(bool fade, Edge edge, float duration, std::function<void()> completion) {
    Transition(0, fade, edge, duration, std::move(completion));
}

void WebView::Transition(float target, bool fade, Edge edge, float duration,
                         std::function<void()> completion) {
    _targetVisibility = target;
    _fade = fade;
    _edge = edge;
    _completion = std::move(completion);
    bool animated = (fade || edge != Edge::None) && duration > 0;
    _visibility = animated ? _visibility : target;
    _speed = animated ? 1.0f / duration : 0;
}

Rect WebView::drawnRect() const {
    return _frame;
}

void WebView::Update() {
    if (_visibility != _targetVisibility) {
        float step = _speed * Time::unscaledDeltaTime();
        _visibility = _targetVisibility > _visibility ? std::min(_targetVisibility, _visibility + step)
                                                      : std::max(_targetVisibility, _visibility - step);
    }
    if (_visibility == _targetVisibility && _completion) {
        auto done = std::move(_completion);
        _completion = {};
        done();
    }
    _events.clear();
    _filter.TakeEvents(_events);
    _filter.Clear();
}

void WebView::DrawOverlay(RenderDevice&) {}

}  // namespace engine
