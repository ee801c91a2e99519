#pragma once
// Where the banners sit on the ads canvas and which of our own two shows: the custom banner (the feed's
// page in the web view on the ads object, over the custom banner's rectangle) and the placeholder banner
// (our own art and a button to the game's page) for when the internet is unreachable. Both are anchored
// and pivoted at the banner position's point.

#include <string>

#include "engine/ads/AdsSdk.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasScaler;
class RectTransform;
class SceneObject;
class WebView;
}  // namespace engine

namespace floe {

class BannerPlacement {
  public:
    struct Def {
        engine::SceneObject* customBannerAdvertisementGameObject = nullptr;
        engine::SceneObject* noWifiBannerAdvertisementGameObject = nullptr;
        float webViewTransitionSeconds = 0.4f;
        std::string noWifiBannerURL;
    };

    explicit BannerPlacement(Def def);

    // Takes the web view the page will load into and leaves the custom banner hidden and switched off.
    void ConfigureCustomBanner(engine::WebView* webView);
    void SetCanvasScaler(engine::CanvasScaler* scaler) { _advertismentCanvasScaler = scaler; }
    void SetAdPosition(engine::AdsPosition position) { _adPosition = position; }
    void ApplyWebViewSettings();
    void SetWebViewFrame();
    // A page just loaded: on the rectangle, with our settings, hidden until a banner is wanted.
    void PreparePage();
    void ShowCustomBanner();
    void HideCustomBanner();
    void ShowPlaceholderBanner();
    void HidePlaceholderBanner();
    void SetCustomAdPosition();
    void NoWifiBannerAdClicked();
    // Whether the web view still holds the feed's page (it drops one that lays out too slowly).
    bool CustomPageHeld() const;
    // The anchor point of a banner position (also its pivot).
    static engine::Vector2 BannerAnchorPivot(engine::AdsPosition position);

    engine::AdsPosition AdPosition() const { return _adPosition; }
    bool CustomAdDisplaying() const { return _customAdDisplaying; }
    engine::WebView* CustomBannerAdvertisementWebView() const { return _customBannerAdvertisementWebView; }
    engine::SceneObject* CustomBannerAdvertisementGameObject() const {
        return _customBannerAdvertisementGameObject;
    }
    engine::SceneObject* NoWifiBannerAdvertisementGameObject() const {
        return _noWifiBannerAdvertisementGameObject;
    }
    engine::CanvasScaler* AdvertismentCanvasScaler() const { return _advertismentCanvasScaler; }

  private:
    engine::AdsPosition _adPosition = engine::AdsPosition::Bottom;
    engine::SceneObject* _customBannerAdvertisementGameObject;
    engine::RectTransform* _customBannerAdvertisementRectTransform = nullptr;
    engine::WebView* _customBannerAdvertisementWebView = nullptr;
    engine::SceneObject* _noWifiBannerAdvertisementGameObject;
    engine::RectTransform* _noWifiBannerAdvertisementRectTransform = nullptr;
    engine::CanvasScaler* _advertismentCanvasScaler = nullptr;
    float _webViewTransitionSeconds;
    std::string _noWifiBannerURL;
    bool _customAdDisplaying = false;
};

}  // namespace floe
