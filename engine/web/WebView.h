#pragma once
// An embedded web view: shows one HTML page (a text, not a site to browse) over a rectangle of the game
// view, above the canvases, the way a phone's native web view sits over the game. On the desktop it is
// laid out and painted by litehtml through WebViewContainer; pictures arrive over https without blocking
// the frame and the page is painted again when they do. In the browser build (browser/WebView.cpp) the
// page is a sandboxed frame of the page itself, laid over the canvas at the same rectangle.
//
// The view starts hidden; Show and Hide animate it in real time (a fade and/or a slide from an edge),
// so it works while the game is paused. A disabled view is neither drawn nor touched. While it shows,
// presses on it are its own (WebViewPointerFilter): a click on a link opens the link in the system
// browser, for http and https addresses only. No script runs; there are no scroll bars and no zoom: a
// page larger than the rectangle is cut off.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/Texture.h"
#include "engine/web/HtmlBounds.h"
#include "engine/web/WebViewPointerFilter.h"
#include "engine/web/WebViewTransition.h"

namespace litehtml {
class document;
}

namespace engine {

class RenderDevice;
class WebViewContainer;
class WebViewFonts;
class WebViewImages;

class WebView final : public Component, public OverlayDrawer {
  public:
    using Edge = WebViewEdge;
    struct Def {
        // Game-view pixels per CSS pixel: the page's 320 px fill 320 canvas units at the canvas's scale.
        float pageScale = 1;
        // What shows where the page paints nothing, as a browser's white page.
        Color backgroundColor = Color::White();
        // Links open in the system browser; when off, a link does nothing (the view never navigates).
        bool openLinksInExternalBrowser = true;
        int sortOrder = 800'000;  // above the canvases, below full-screen ads
        int inputPriority = 800'000;
        // A page nested deeper or holding more elements than this is refused before it is parsed.
        HtmlBounds::Limits pageLimits;
        // A page whose parse or layout takes longer than this (real seconds) is dropped, so it never
        // stalls another frame.
        double maxLayoutSeconds = 0.25;
    };

    WebView() : WebView(Def{}) {}
    explicit WebView(const Def& def);
    ~WebView() override;

    // The rectangle it covers, in game-view pixels (bottom-left origin): on a screen-space canvas, the
    // world rectangle of a RectTransform.
    void SetFrame(Rect viewRect);
    Rect frame() const { return _frame; }
    void SetPageScale(float pixelsPerCssPixel);
    float pageScale() const { return _pageScale; }
    void SetOpenLinksInExternalBrowser(bool open) { _openLinksExternally = open; }
    bool openLinksInExternalBrowser() const { return _openLinksExternally; }

    // Replaces the page. `baseUrl` resolves the page's relative addresses (pictures, links); empty, only
    // absolute addresses work.
    // Returns false (and logs why) when the page is refused: past the page limits, unreadable, or too
    // slow to lay out; the view then holds no page.
    bool LoadHTMLString(const std::string& html, const std::string& baseUrl);
    bool hasPage() const;
    bool imagesLoading() const;
    // The laid-out page's size in CSS pixels.
    int contentWidth() const;
    int contentHeight() const;

    // Without fade or edge, or with a duration of 0, the change is immediate. `completion` runs once the
    // change is complete (in a later frame); a change cut short by the next Show or Hide drops it.
    void Show(bool fade, Edge edge, float duration, std::function<void()> completion = {});
    void Hide(bool fade, Edge edge, float duration, std::function<void()> completion = {});
    // Whether the last call was Show.
    bool shown() const { return _transition.target() > 0; }
    // 0 hidden ... 1 fully shown.
    float visibility() const { return _transition.visibility(); }
    // Where it is drawn now, moved by a slide (game-view pixels).
    Rect drawnRect() const;

    int overlaySortOrder() const override { return _def.sortOrder; }
    void DrawOverlay(RenderDevice& device) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Transition(float target, bool fade, Edge edge, float duration, std::function<void()> completion);

    Def _def;
    Rect _frame;
    float _pageScale;
    bool _openLinksExternally;
    Color _background;
    WebViewTransition _transition;

#ifdef __EMSCRIPTEN__
    // Puts the page element where the view is drawn now, or hides it.
    void Place();

    int _element = 0;  // the page's handle for its frame element; 0 before the first page
    bool _hasPage = false;
    bool _placed = false;  // the element shows (the page is told only of changes)
#else
    void Build();
    void Layout();
    // Drops the page when building or laying it out took past maxLayoutSeconds.
    void CheckLayoutTime(double seconds, const char* stage);
    void Paint();
    void HandlePointer(const WebViewPointerFilter::Event& e);
    void OpenLink(const std::string& url);
    bool takesInput() const;

    std::unique_ptr<WebViewFonts> _fonts;
    std::unique_ptr<WebViewImages> _images;
    std::unique_ptr<WebViewContainer> _container;
    std::shared_ptr<litehtml::document> _document;
    std::string _html;
    std::string _baseUrl;
    float _builtScale = 0;
    bool _layoutDirty = false;
    bool _paintDirty = false;

    WebViewPointerFilter _filter;
    std::vector<WebViewPointerFilter::Event> _events;

    SDL_Surface* _surface = nullptr;
    bool _uploadNeeded = false;
    TexturePtr _texture;
    const RenderDevice* _textureDevice = nullptr;
#endif
};

}  // namespace engine
