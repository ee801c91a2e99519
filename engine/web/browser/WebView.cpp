// The browser build's web view: the page goes into an <iframe> of the game's own page, laid over the
// canvas at the view's rectangle, as a phone's native web view lies over the game. The browser lays it
// out, loads its pictures and takes the touches on it, so the game's input never sees them.
//
// The page comes from the feed server, so nothing in it may run: the frame is sandboxed without
// allow-scripts (and without allow-same-origin, so it cannot reach the game's storage), and a content
// security policy in the page refuses scripts, frames, forms and anything fetched but pictures, styles
// and fonts over https. Links open in a new tab (allow-popups, escaping the sandbox so the store page
// works there); only https links stay links, as on the desktop.

#include "engine/web/WebView.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

// clang-format off
EM_JS(int, floe_web_view_create, (), {
    const views = Module.floeWebViews || (Module.floeWebViews = { next: 1, frames: {} });
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-popups allow-popups-to-escape-sandbox');
    frame.setAttribute('referrerpolicy', 'no-referrer');
    frame.setAttribute('scrolling', 'no');
    frame.setAttribute('title', 'Advertisement');
    frame.className = 'floe-web-view';
    const s = frame.style;
    s.position = 'fixed';
    s.left = '0';
    s.top = '0';
    s.border = '0';
    s.margin = '0';
    s.padding = '0';
    s.overflow = 'hidden';
    s.transformOrigin = '0 0';
    s.zIndex = '10';
    s.display = 'none';
    s.touchAction = 'manipulation';
    document.body.appendChild(frame);
    const id = views.next++;
    views.frames[id] = frame;
    return id;
});

EM_JS(void, floe_web_view_destroy, (int id), {
    const views = Module.floeWebViews;
    const frame = views && views.frames[id];
    if (!frame) return;
    frame.remove();
    delete views.frames[id];
});

// Rewrites the page before the frame gets it: only https links remain, each opening a new tab; nothing
// that runs or embeds is kept, and no event handler attribute. DOMParser's document is inert: it runs and loads nothing.
EM_JS(void, floe_web_view_load, (int id, const char* htmlPtr, const char* basePtr, int openLinks,
                                 const char* backgroundPtr), {
    const frame = Module.floeWebViews.frames[id];
    if (!frame) return;
    const base = UTF8ToString(basePtr);
    const doc = new DOMParser().parseFromString(UTF8ToString(htmlPtr), 'text/html');
    doc.querySelectorAll('script, noscript, iframe, frame, frameset, object, embed, applet, base, ' +
                         'meta[http-equiv], link:not([rel~="stylesheet"]), form').forEach((e) => e.remove());
    for (const e of doc.querySelectorAll('*'))
        for (const name of e.getAttributeNames())
            if (name.startsWith('on')) e.removeAttribute(name);
    for (const a of doc.querySelectorAll('a[href], area[href]')) {
        let url = null;
        try { url = new URL(a.getAttribute('href'), base || undefined); } catch (e) { url = null; }
        if (!openLinks || !url || url.protocol !== 'https:') {
            a.removeAttribute('href');
            continue;
        }
        a.setAttribute('href', url.href);
        a.setAttribute('target', '_blank');
        a.setAttribute('rel', 'noopener noreferrer');
    }
    const head = doc.head || doc.documentElement.insertBefore(doc.createElement('head'), doc.body);
    const policy = doc.createElement('meta');
    policy.setAttribute('http-equiv', 'Content-Security-Policy');
    policy.setAttribute('content', "default-src 'none'; img-src https: data:; style-src 'unsafe-inline' https:; " +
                                   "font-src https: data:; form-action 'none'");
    head.prepend(policy);
    if (base) {
        const b = doc.createElement('base');
        b.setAttribute('href', base);
        head.appendChild(b);
    }
    frame.style.background = UTF8ToString(backgroundPtr);
    frame.srcdoc = '<!DOCTYPE html>' + doc.documentElement.outerHTML;
});

EM_JS(void, floe_web_view_unload, (int id), {
    const frame = Module.floeWebViews.frames[id];
    if (!frame) return;
    frame.style.display = 'none';
    frame.removeAttribute('srcdoc');
});

// x, y, w, h: the rectangle as fractions of the canvas's drawing buffer (top-left origin); pageW, pageH:
// its size in the page's CSS pixels, which the frame is scaled up or down to fill.
EM_JS(void, floe_web_view_place, (int id, double x, double y, double w, double h, double pageW, double pageH,
                                  double opacity), {
    const frame = Module.floeWebViews.frames[id];
    const canvas = Module.canvas;
    if (!frame || !canvas) return;
    const r = canvas.getBoundingClientRect();
    const scale = pageW > 0 ? (w * r.width) / pageW : 1;
    const s = frame.style;
    const left = (r.left + x * r.width).toFixed(2) + 'px';
    const top = (r.top + y * r.height).toFixed(2) + 'px';
    const transform = 'scale(' + scale.toFixed(5) + ')';
    if (s.left !== left) s.left = left;
    if (s.top !== top) s.top = top;
    if (s.width !== pageW + 'px') s.width = pageW + 'px';
    if (s.height !== pageH + 'px') s.height = pageH + 'px';
    if (s.transform !== transform) s.transform = transform;
    const o = String(opacity);
    if (s.opacity !== o) s.opacity = o;
    if (s.display !== 'block') s.display = 'block';
});

EM_JS(void, floe_web_view_hide, (int id), {
    const frame = Module.floeWebViews.frames[id];
    if (frame) frame.style.display = 'none';
});
// clang-format on

namespace engine {

namespace {

std::string CssColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return "rgba(" + std::to_string(byte(c.r)) + "," + std::to_string(byte(c.g)) + "," +
           std::to_string(byte(c.b)) + "," + std::to_string(c.a) + ")";
}

}  // namespace

WebView::WebView(const Def& def)
    : _def(def),
      _pageScale(def.pageScale > 0 ? def.pageScale : 1),
      _openLinksExternally(def.openLinksInExternalBrowser),
      _background(def.backgroundColor) {}

WebView::~WebView() {
    if (_element) floe_web_view_destroy(_element);
}

bool WebView::hasPage() const {
    return _hasPage;
}

// Not an overlay the game draws: the browser draws the frame above the canvas.
void WebView::OnEnable() {
    Place();
}

void WebView::OnDisable() {
    if (_element) floe_web_view_hide(_element);
    _placed = false;
}

void WebView::SetFrame(Rect viewRect) {
    viewRect.width = std::max(0.0f, viewRect.width);
    viewRect.height = std::max(0.0f, viewRect.height);
    _frame = viewRect;
}

void WebView::SetPageScale(float pixelsPerCssPixel) {
    if (pixelsPerCssPixel > 0) _pageScale = pixelsPerCssPixel;
}

bool WebView::LoadHTMLString(const std::string& html, const std::string& baseUrl) {
    const HtmlBounds::Result bounds = HtmlBounds::Measure(html, _def.pageLimits);
    if (!bounds.withinLimits) {
        Log::Warning("Web view: page refused, " + bounds.reason);
        if (_element) floe_web_view_unload(_element);
        _hasPage = false;
        _placed = false;
        return false;
    }
    if (!_element) _element = floe_web_view_create();
    floe_web_view_load(_element, html.c_str(), baseUrl.c_str(), _openLinksExternally ? 1 : 0,
                       CssColor(_background).c_str());
    _hasPage = true;
    _placed = false;
    Place();
    return true;
}

// The browser loads the page's pictures itself; the game never waits for them.
bool WebView::imagesLoading() const {
    return false;
}

// The page is laid out inside the sandboxed frame, which the game may not look into; it is as large as
// the frame it fills.
int WebView::contentWidth() const {
    return _hasPage ? static_cast<int>(std::lround(_frame.width / _pageScale)) : 0;
}

int WebView::contentHeight() const {
    return _hasPage ? static_cast<int>(std::lround(_frame.height / _pageScale)) : 0;
}

void WebView::Show(bool fade, Edge edge, float duration, std::function<void()> completion) {
    Transition(1, fade, edge, duration, std::move(completion));
}

void WebView::Hide(bool fade, Edge edge, float duration, std::function<void()> completion) {
    Transition(0, fade, edge, duration, std::move(completion));
}

void WebView::Transition(float target, bool fade, Edge edge, float duration,
                         std::function<void()> completion) {
    _transition.Start(target, fade, edge, duration, std::move(completion));
    Place();
}

Rect WebView::drawnRect() const {
    return _transition.Place(_frame, static_cast<float>(Screen::width()),
                             static_cast<float>(Screen::height()));
}

void WebView::Update() {
    _transition.Advance(Time::unscaledDeltaTime());
    Place();
}

void WebView::Place() {
    if (!_element) return;
    const bool visible = _hasPage && isActiveAndEnabled() && _transition.visibility() > 0 &&
                         _frame.width > 0 && _frame.height > 0;
    if (!visible) {
        if (_placed) floe_web_view_hide(_element);
        _placed = false;
        return;
    }
    // Game-view pixels (bottom-left origin) to the canvas's drawing buffer, through the letterbox.
    const Letterbox& box = Input::letterbox();
    const Rect r = drawnRect();
    const float sx = static_cast<float>(box.viewWidth) / std::max(1, Screen::width());
    const float sy = static_cast<float>(box.viewHeight) / std::max(1, Screen::height());
    const double outW = std::max(1, box.outputWidth), outH = std::max(1, box.outputHeight);
    const double x = (box.viewX + r.x * sx) / outW;
    const double y = (box.viewY + (Screen::height() - (r.y + r.height)) * sy) / outH;
    const double w = r.width * sx / outW, h = r.height * sy / outH;
    const double pageW = std::round(_frame.width / _pageScale),
                 pageH = std::round(_frame.height / _pageScale);
    floe_web_view_place(_element, x, y, w, h, pageW, pageH,
                        _transition.fades() ? _transition.visibility() : 1);
    _placed = true;
}

void WebView::DrawOverlay(RenderDevice&) {}

}  // namespace engine
