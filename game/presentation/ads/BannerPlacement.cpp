/*
 * Turns a canvas rectangle into the web view's frame and page scale, and switches the two banner
 * objects on and off. ConfigureCustomBanner comes first: it stores the web view and the rectangle,
 * and until then SetWebViewFrame returns early and SetCustomAdPosition places the placeholder
 * alone. The frame is worked out again at each show, so a change of anchors or canvas scale is
 * picked up there. Showing one banner does not hide the other; the caller keeps them apart. The
 * pointers are borrowed and checked for null before use.
 */
#include "game/presentation/ads/BannerPlacement.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/web/WebView.h"

namespace floe {

namespace {

// A screen-space canvas puts a rectangle's world corners in game-view pixels.
engine::Rect ScreenRectOf(const engine::RectTransform& rect) {
    engine::Vector3 c[4];
    rect.GetWorldCorners(c);
    // Starting from the first corner and widening over all four makes the result independent of
    // corner order: corners spanning x 100 to 740 and y 0 to 100 give {100, 0, 640, 100}.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const engine::Vector3& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

BannerPlacement::BannerPlacement(Def def)
    : _customBannerAdvertisementGameObject(def.customBannerAdvertisementGameObject),
      _noWifiBannerAdvertisementGameObject(def.noWifiBannerAdvertisementGameObject),
      _webViewTransitionSeconds(def.webViewTransitionSeconds),
      _noWifiBannerURL(std::move(def.noWifiBannerURL)) {}

// The object is active only while its rectangle is fetched and the frame is set. The canvas scaler
// should be set before this call, since without it the frame is taken with no canvas update and no
// page scale is set.
void BannerPlacement::ConfigureCustomBanner(engine::WebView* webView) {
    if (_customBannerAdvertisementGameObject) {
        _customBannerAdvertisementGameObject->SetActive(true);
        _customBannerAdvertisementRectTransform = _customBannerAdvertisementGameObject->rectTransform();
    }
    _customBannerAdvertisementWebView = webView;
    SetWebViewFrame();
    ApplyWebViewSettings();
    if (_customBannerAdvertisementWebView) _customBannerAdvertisementWebView->SetEnabled(false);
    if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(false);
}

void BannerPlacement::ApplyWebViewSettings() {
    // Our web view never scrolls, zooms, bounces, resizes or shows pop-ups, and has no page history for
    // a back button; the one setting left is where links open.
    if (_customBannerAdvertisementWebView)
        _customBannerAdvertisementWebView->SetOpenLinksInExternalBrowser(true);
}

// Needs both the web view and the rectangle, otherwise it leaves the view's frame and scale as
// they were. The canvas update has to precede the corner read, or the frame would follow the
// previous layout. With a scale factor of 2, a 320 x 50 rectangle covers 640 x 100 pixels, and a
// page scale of 2 keeps the page 320 CSS pixels wide.
void BannerPlacement::SetWebViewFrame() {
    if (!_customBannerAdvertisementWebView || !_customBannerAdvertisementRectTransform) return;
    // The canvas places its rectangles when it draws; bring them up to date for this frame's input.
    if (_advertismentCanvasScaler)
        if (auto* canvas = _advertismentCanvasScaler->GetComponent<engine::Canvas>()) canvas->UpdateCanvas();
    _customBannerAdvertisementWebView->SetFrame(ScreenRectOf(*_customBannerAdvertisementRectTransform));
    // The page's CSS pixels are the canvas's units, so a 320 x 50 page fills the 320 x 50 rectangle.
    if (_advertismentCanvasScaler)
        _customBannerAdvertisementWebView->SetPageScale(_advertismentCanvasScaler->scaleFactor());
}

void BannerPlacement::PreparePage() {
    SetWebViewFrame();
    ApplyWebViewSettings();
    if (_customBannerAdvertisementWebView)
        _customBannerAdvertisementWebView->Hide(false, engine::WebView::Edge::None,
                                                _webViewTransitionSeconds);
}

// The frame is refreshed before the view is shown, so the page does not appear at an outdated
// place. The displaying flag records the last show or hide call, even when there is no web view.
void BannerPlacement::ShowCustomBanner() {
    if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(true);
    if (engine::WebView* web = _customBannerAdvertisementWebView) {
        SetWebViewFrame();
        web->SetEnabled(true);
        web->Show(false, engine::WebView::Edge::None, _webViewTransitionSeconds);
    }
    _customAdDisplaying = true;
}

void BannerPlacement::HideCustomBanner() {
    // Undoes ShowCustomBanner in reverse: the view is hidden and disabled before the object it
    // belongs with is switched off.
    if (engine::WebView* web = _customBannerAdvertisementWebView) {
        web->Hide(false, engine::WebView::Edge::None, _webViewTransitionSeconds);
        web->SetEnabled(false);
    }
    if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(false);
    _customAdDisplaying = false;
}

void BannerPlacement::ShowPlaceholderBanner() {
    if (_noWifiBannerAdvertisementGameObject) _noWifiBannerAdvertisementGameObject->SetActive(true);
}

void BannerPlacement::HidePlaceholderBanner() {
    if (_noWifiBannerAdvertisementGameObject) _noWifiBannerAdvertisementGameObject->SetActive(false);
}

// Points are fractions of the parent rectangle with y growing upwards, so Top is y = 1 and Bottom
// is y = 0. Positions without a case of their own fall to the centre.
engine::Vector2 BannerPlacement::BannerAnchorPivot(engine::AdsPosition position) {
    switch (position) {
        case engine::AdsPosition::Top:
            return {0.5f, 1};
        case engine::AdsPosition::Bottom:
            return {0.5f, 0};
        case engine::AdsPosition::TopLeft:
            return {0, 1};
        case engine::AdsPosition::TopRight:
            return {1, 1};
        case engine::AdsPosition::BottomLeft:
            return {0, 0};
        case engine::AdsPosition::BottomRight:
            return {1, 0};
        default:
            return {0.5f, 0.5f};
    }
}

// Using one point for both anchor and pivot makes the banner grow inwards from its edge: for
// Bottom, {0.5, 0}, its bottom centre is tied to the parent's bottom centre. Call it again after
// SetAdPosition, which only stores the value. The web view itself is not moved here; that waits
// for the next SetWebViewFrame.
void BannerPlacement::SetCustomAdPosition() {
    engine::Vector2 point = BannerAnchorPivot(_adPosition);
    auto place = [point](engine::RectTransform* rect) {
        if (!rect) return;
        rect->SetAnchors(point, point);
        rect->SetPivot(point);
    };
    place(_customBannerAdvertisementRectTransform);
    _noWifiBannerAdvertisementRectTransform = _noWifiBannerAdvertisementGameObject
                                                  ? _noWifiBannerAdvertisementGameObject->rectTransform()
                                                  : nullptr;
    place(_noWifiBannerAdvertisementRectTransform);
}

void BannerPlacement::NoWifiBannerAdClicked() {
    engine::Application::OpenURL(_noWifiBannerURL);
}

// Asks the web view each time instead of remembering that a page loaded, so the answer stays right
// after the view lets the page go.
bool BannerPlacement::CustomPageHeld() const {
    return _customBannerAdvertisementWebView && _customBannerAdvertisementWebView->hasPage();
}

}  // namespace floe
