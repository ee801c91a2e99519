/*
 * Turns a page's HTML text into a texture, draws it as an overlay and feeds pointer events back
 * into the page. Work passes through three flags: _layoutDirty leads to Layout, which sets
 * _paintDirty; that leads to Paint, which sets _uploadNeeded for the texture made in DrawOverlay.
 * Update handles arriving pictures, layout, the transition and input, while painting waits for
 * DrawOverlay, so a hidden view is laid out but not painted. A page over the limits is dropped
 * together with its text, and the view takes no input until another load succeeds.
 */
#include "engine/web/WebView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include <litehtml.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/web/WebViewContainer.h"
#include "engine/web/WebViewFonts.h"
#include "engine/web/WebViewImages.h"

namespace engine {

namespace {

litehtml::context& Context() {
    // Process-wide: litehtml's master style sheet is read once and never changes.
    static litehtml::context* context = [] {
        // Never deleted, so a document destroyed late in program exit still has a valid context.
        auto* c = new litehtml::context;
        c->load_master_stylesheet(WebViewContainer::MasterStyleSheet());
        return c;
    }();
    return *context;
}

bool IsWebAddress(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("https://");
}

// Clamps before scaling, so a colour outside 0 to 1 cannot wrap around; 0.5 gives 127.5, which
// rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The container keeps references to the fonts and pictures, so both must exist first. Members are
// built in the order the class declares them, not the order of this list, so _fonts and _images
// must stay declared before _container.
WebView::WebView(const Def& def)
    : _def(def),
      _pageScale(def.pageScale > 0 ? def.pageScale : 1),
      _openLinksExternally(def.openLinksInExternalBrowser),
      _background(def.backgroundColor),
      _fonts(std::make_unique<WebViewFonts>()),
      _images(std::make_unique<WebViewImages>()),
      _container(std::make_unique<WebViewContainer>(*_fonts, *_images)),
      _filter(def.inputPriority) {
    _container->onAnchorClick = [this](const std::string& url) { OpenLink(url); };
}

bool WebView::hasPage() const {
    return _document != nullptr;
}

WebView::~WebView() {
    Unregister(this);
    _document.reset();  // before the container it draws through
    if (_surface) SDL_FreeSurface(_surface);
}

void WebView::OnEnable() {
    Register(this);
}

void WebView::OnDisable() {
    Unregister(this);
    _filter.Clear();
}

// A move alone costs no layout or paint, because DrawOverlay places the finished texture by the
// current frame. Only a new size marks the layout, and negative sizes become 0.
void WebView::SetFrame(Rect viewRect) {
    viewRect.width = std::max(0.0f, viewRect.width);
    viewRect.height = std::max(0.0f, viewRect.height);
    if (viewRect == _frame) return;
    bool resized = viewRect.width != _frame.width || viewRect.height != _frame.height;
    _frame = viewRect;
    if (resized) _layoutDirty = true;
}

// Only marks the layout; the next Layout sees that the scale differs from _builtScale and parses
// the page again.
void WebView::SetPageScale(float pixelsPerCssPixel) {
    if (pixelsPerCssPixel <= 0 || pixelsPerCssPixel == _pageScale) return;
    _pageScale = pixelsPerCssPixel;
    _layoutDirty = true;
}

// Parses and lays out before returning, at the frame's current size, so SetFrame should come
// first: with an empty frame the page is laid out 1 CSS pixel wide. The previous page and its
// pictures are gone even when the new one is refused.
bool WebView::LoadHTMLString(const std::string& html, const std::string& baseUrl) {
    _images->Clear();
    const HtmlBounds::Result bounds = HtmlBounds::Measure(html, _def.pageLimits);
    if (!bounds.withinLimits) {
        Log::Warning("Web view: page refused, " + bounds.reason);
        _document.reset();
        _html.clear();
        _paintDirty = true;
        return false;
    }
    _html = html;
    _baseUrl = baseUrl;
    Build();
    return _document != nullptr;
}

// Measures after the fact: the slow frame has already happened, and dropping the page prevents the
// next one. With a limit of 0.25, a parse of 0.3 s is logged as 300 ms and dropped, while exactly
// 0.25 s is kept.
void WebView::CheckLayoutTime(double seconds, const char* stage) {
    if (!_document || seconds <= _def.maxLayoutSeconds) return;
    Log::Warning(fmt::format("Web view: page dropped, its {} took {:.0f} ms (at most {:.0f} ms)", stage,
                             seconds * 1000, _def.maxLayoutSeconds * 1000));
    _document.reset();
    _html.clear();
}

bool WebView::imagesLoading() const {
    return _images->loading();
}

int WebView::contentWidth() const {
    return _document ? _document->width() : 0;
}

int WebView::contentHeight() const {
    return _document ? _document->height() : 0;
}

void WebView::Build() {
    // Fonts are made at the device size while the page is parsed, so a new scale needs a new document.
    _document.reset();
    _container->SetScale(_pageScale);
    // Handed over for each parse, because a page can replace the container's address through
    // set_base_url.
    _container->SetBaseUrl(_baseUrl);
    _builtScale = _pageScale;
    const auto start = std::chrono::steady_clock::now();
    _document = litehtml::document::createFromUTF8(_html.c_str(), _container.get(), &Context());
    if (!_document) Log::Warning("Web view: the page could not be read");
    CheckLayoutTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), "parse");
    _layoutDirty = true;
    Layout();
}

void WebView::Layout() {
    _layoutDirty = false;
    if (!_document) return;
    // Build brings _builtScale up to date and calls Layout again, which then does the rendering.
    if (_builtScale != _pageScale) return Build();
    // A frame 640 pixels wide at scale 2 gives 320 CSS pixels; the minimum of 1 covers an empty
    // frame.
    int cssWidth = std::max(1, static_cast<int>(std::lround(_frame.width / _pageScale)));
    int cssHeight = std::max(1, static_cast<int>(std::lround(_frame.height / _pageScale)));
    _container->SetViewport(cssWidth, cssHeight);
    const auto start = std::chrono::steady_clock::now();
    _document->render(cssWidth);
    CheckLayoutTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    "layout");
    _paintDirty = true;
}

void WebView::Paint() {
    _paintDirty = false;
    int w = static_cast<int>(std::lround(_frame.width)), h = static_cast<int>(std::lround(_frame.height));
    if (w <= 0 || h <= 0 || !_document) return;
    // The surface is kept between paints and made anew only when the rounded frame size changes.
    if (!_surface || _surface->w != w || _surface->h != h) {
        if (_surface) SDL_FreeSurface(_surface);
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!_surface) {
            Log::Error(std::string("Web view: no surface to paint on: ") + SDL_GetError());
            return;
        }
    }
    SDL_Color background{ToByte(_background.r), ToByte(_background.g), ToByte(_background.b),
                         ToByte(_background.a)};
    _container->Paint(*_document, _surface, background);
    WebViewContainer::Unpremultiply(_surface);
    // The upload waits for DrawOverlay, which has the device.
    _uploadNeeded = true;
}

// ---- showing and hiding ------------------------------------------------------------------------------

void WebView::Show(bool fade, Edge edge, float duration, std::function<void()> completion) {
    Transition(1, fade, edge, duration, std::move(completion));
}

void WebView::Hide(bool fade, Edge edge, float duration, std::function<void()> completion) {
    Transition(0, fade, edge, duration, std::move(completion));
}

void WebView::Transition(float target, bool fade, Edge edge, float duration,
                         std::function<void()> completion) {
    _transition.Start(target, fade, edge, duration, std::move(completion));
    // Input stops as soon as hiding begins, not when the animation ends.
    if (target <= 0) _filter.Clear();
}

Rect WebView::drawnRect() const {
    return _transition.Place(_frame, static_cast<float>(Screen::width()),
                             static_cast<float>(Screen::height()));
}

// The target is checked besides the visibility, so a view that is fading out is still drawn but no
// longer pressed.
bool WebView::takesInput() const {
    return _document && _transition.visibility() > 0 && _transition.target() > 0 && isActiveAndEnabled();
}

// ---- the frame ---------------------------------------------------------------------------------------

void WebView::Update() {
    if (_images->Poll()) _layoutDirty = true;  // a picture's size changes the layout
    if (_layoutDirty) Layout();

    _transition.Advance(Time::unscaledDeltaTime());

    // Events are taken even when the view cannot use them, so old presses do not reach the page
    // once it shows.
    _events.clear();
    _filter.TakeEvents(_events);
    if (takesInput()) {
        for (const auto& e : _events)
            HandlePointer(e);
        // Set after the transition has advanced, so the area follows a sliding view.
        _filter.SetArea(drawnRect());
    } else {
        _filter.Clear();
    }
}

void WebView::HandlePointer(const WebViewPointerFilter::Event& e) {
    if (!_document) return;
    Rect r = drawnRect();
    // Page coordinates: CSS pixels from the page's top-left corner.
    int x = static_cast<int>(std::floor((e.position.x - r.x) / _pageScale));
    // The game view's y points up and the page's down, so y is measured from the top edge. With r
    // = (100, 50, 640, 480) and scale 2, a press at (110, 520) is page point (5, 5).
    int y = static_cast<int>(std::floor((r.y + r.height - e.position.y) / _pageScale));
    litehtml::position::vector redraw;
    using Type = WebViewPointerFilter::Event::Type;
    bool changed = false;
    if (e.type == Type::Down) changed = _document->on_lbutton_down(x, y, x, y, redraw);
    if (e.type == Type::Move) changed = _document->on_mouse_over(x, y, x, y, redraw);
    if (e.type == Type::Up) {
        changed = _document->on_lbutton_up(x, y, x, y, redraw);
        // The call stands left of the ||, so it runs even when the release already changed
        // something.
        changed = _document->on_mouse_leave(redraw) || changed;  // a finger leaves nothing hovered
    }
    if (changed) _paintDirty = true;
}

void WebView::OpenLink(const std::string& url) {
    if (!_openLinksExternally) return;
    if (!IsWebAddress(url)) {
        // The query and fragment are left out of the log; an address without either is logged
        // whole.
        Log::Warning("Web view: only https links open; ignored a link to " +
                     url.substr(0, url.find_first_of("?#")));
        return;
    }
    Application::OpenURL(url);
}

void WebView::DrawOverlay(RenderDevice& device) {
    if (!isActiveAndEnabled() || !_document || _transition.visibility() <= 0) return;
    // SetFrame or SetPageScale may have been called since Update, so the layout is checked again
    // before painting.
    if (_layoutDirty) Layout();
    if (_paintDirty) Paint();
    if (!_surface) return;
    // A texture belongs to the device that made it, so another device or a lost texture needs a
    // new upload even when the page is unchanged.
    if (_uploadNeeded || !_texture || !_texture->valid() || _textureDevice != &device) {
        _texture = device.CreateTexture(_surface);
        _textureDevice = &device;
        _uploadNeeded = false;
    }
    if (!_texture) return;
    DrawParams params;
    params.color.a = _transition.fades() ? _transition.visibility() : 1;
    Rect r = drawnRect();
    // A whole-pixel position and the surface's own size map each texel to one pixel, which keeps
    // text sharp during a slide.
    device.DrawTexture(
        *_texture,
        {std::round(r.x), std::round(r.y), static_cast<float>(_surface->w), static_cast<float>(_surface->h)},
        params);
}

}  // namespace engine
