/*
 * Takes a house banner from a delayed load to the screen and turns presses on it into clicks. A
 * successful load, Show and Hide all go through Refresh, which sets drawing, the press area and
 * the impression event according to visible(). Advance then handles input once a frame, and
 * DrawOverlay draws. The ads layer is held by a weak handle, so a banner that outlives it is
 * simply not visible.
 */
#include "engine/ads/DesktopAdsBannerView.h"

#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"

namespace engine {

DesktopAdsBannerView::DesktopAdsBannerView(DesktopAds& sdk, std::string adUnitId, AdsSize size,
                                           AdsPosition position)
    : _sdk(sdk.handle()),
      _adUnitId(std::move(adUnitId)),
      _size(size),
      _position(position),
      _art(Sprite::Load(sdk.def().bannerArt)),
      _sortOrder(sdk.def().bannerSortOrder),
      _filter(sdk.def().bannerInputPriority) {
    sdk.AddBanner(this);
}

// The layer keeps a raw pointer to this banner, so it must be taken back here. Events still
// scheduled are dropped because their guard, `_alive`, goes with the object.
DesktopAdsBannerView::~DesktopAdsBannerView() {
    Unregister(this);
    if (auto sdk = _sdk.lock()) (*sdk)->RemoveBanner(this);
}

void DesktopAdsBannerView::LoadAd(const AdsRequest& /*request*/) {
    auto sdk = _sdk.lock();
    if (!sdk) return;
    DesktopAds& ads = **sdk;
    _loading = true;
    ads.Schedule(ads.def().delaySeconds, _alive, [this, &ads] {
        _loading = false;
        // A failed load returns before `_loaded` is touched, so a banner from an earlier load
        // stays up.
        if (ads.def().loadResult != DesktopAds::LoadResult::Ok) {
            AdsError error = ads.def().loadResult == DesktopAds::LoadResult::NoFill
                                 ? AdsError{3, "com.floefight.desktopads", "No fill."}
                                 : AdsError{0, "com.floefight.desktopads",
                                            "The desktop ads layer was set to fail every load (adsLoadResult "
                                            "\"fail\")."};
            if (events.loadFailed) events.loadFailed(error);
            return;
        }
        _loaded = true;
        // Each successful load counts as a new impression; if the banner is hidden, the impression
        // waits for Show.
        _impressionRecorded = false;
        Refresh();
        if (events.loaded) events.loaded();
    });
}

void DesktopAdsBannerView::Show() {
    _hidden = false;
    Refresh();
}

void DesktopAdsBannerView::Hide() {
    _hidden = true;
    Refresh();
}

bool DesktopAdsBannerView::visible() const {
    return _loaded && !_hidden && !_sdk.expired();
}

// A 320 x 50 banner on a 720 x 1280 view at 2 pixels per dp is 640 x 100, so Top gives x 40 and y
// 1180.
Rect DesktopAdsBannerView::ScreenRect(Vector2 view, float scale) const {
    float w = _size.width * scale, h = _size.height * scale;
    float left = 0, centreX = (view.x - w) / 2, right = view.x - w;
    float bottom = 0, centreY = (view.y - h) / 2, top = view.y - h;
    switch (_position) {
        case AdsPosition::Top:
            return {centreX, top, w, h};
        case AdsPosition::Bottom:
            return {centreX, bottom, w, h};
        case AdsPosition::TopLeft:
            return {left, top, w, h};
        case AdsPosition::TopRight:
            return {right, top, w, h};
        case AdsPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdsPosition::BottomRight:
            return {right, bottom, w, h};
        default:
            return {centreX, centreY, w, h};
    }
}

Rect DesktopAdsBannerView::ScreenRect() const {
    auto sdk = _sdk.lock();
    float scale = sdk ? (*sdk)->DeviceScale() : 1.0f;
    return ScreenRect({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, scale);
}

void DesktopAdsBannerView::Refresh() {
    if (visible()) {
        Register(this);
        _filter.SetArea(ScreenRect());
        if (!_impressionRecorded) {
            _impressionRecorded = true;
            // Scheduled rather than raised here, so `loaded` comes before the impression.
            if (auto sdk = _sdk.lock()) {
                (*sdk)->Schedule(0, _alive, [this] {
                    if (events.impressionRecorded) events.impressionRecorded();
                    if (events.paid) events.paid({0, "USD", AdsValue::Precision::Estimated});
                });
            }
        }
    } else {
        Unregister(this);
        _filter.Clear();
        _pressing = false;
    }
}

void DesktopAdsBannerView::Advance() {
    _events.clear();
    // Taken even while not visible, so old presses are discarded instead of turning into clicks
    // later.
    _filter.TakeEvents(_events);
    if (!visible()) return;
    Rect area = ScreenRect();
    _filter.SetArea(area);  // the window may have changed size
    for (const WebViewPointerFilter::Event& e : _events) {
        if (e.type == WebViewPointerFilter::Event::Type::Down) _pressing = true;
        if (e.type == WebViewPointerFilter::Event::Type::Up && _pressing) {
            // One flag serves every pointer: with two fingers down, the first release ends the
            // press and the second is ignored.
            _pressing = false;
            if (area.Contains(e.position) && events.clicked) events.clicked();
        }
    }
}

void DesktopAdsBannerView::DrawOverlay(RenderDevice& device) {
    // This also checks that the layer is there, which is why `sdk` is used below without a null
    // check.
    if (!visible()) return;
    auto sdk = _sdk.lock();
    Rect r = ScreenRect({static_cast<float>(device.width()), static_cast<float>(device.height())},
                        (*sdk)->DeviceScale());
    device.DrawSprite(*_art, r);
}

}  // namespace engine
