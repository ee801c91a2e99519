#pragma once
// The desktop ads' banner view: our house banner art, sized in dp by the ads layer's device scale and
// placed at its position on the game view, drawn above the game's canvases while it is loaded and not
// hidden. A press and release on it is reported as a click (our own banner has nowhere to go).

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdsSdkBannerView.h"
#include "engine/ads/DesktopAds.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/Sprite.h"
#include "engine/web/WebViewPointerFilter.h"

namespace engine {

class DesktopAdsBannerView final : public AdsSdkBannerView, public OverlayDrawer {
  public:
    DesktopAdsBannerView(DesktopAds& sdk, std::string adUnitId, AdsSize size, AdsPosition position);
    ~DesktopAdsBannerView() override;

    void LoadAd(const AdsRequest& request) override;
    void Show() override;
    void Hide() override;
    AdsSize size() const override { return _size; }
    AdsPosition position() const override { return _position; }

    const std::string& adUnitId() const { return _adUnitId; }
    bool loaded() const { return _loaded; }
    bool hidden() const { return _hidden; }
    // Loaded, not hidden, and its ads layer still there: on the screen.
    bool visible() const;
    // Where it sits on a game view of that size, with that many pixels per dp (bottom-left origin).
    Rect ScreenRect(Vector2 viewSize, float deviceScale) const;
    Rect ScreenRect() const;

    // Called by the ads layer once a frame: places the press area and reports clicks.
    void Advance();

    int overlaySortOrder() const override { return _sortOrder; }
    void DrawOverlay(RenderDevice& device) override;

  private:
    void Refresh();

    DesktopAds::Handle _sdk;
    std::string _adUnitId;
    AdsSize _size;
    AdsPosition _position;
    SpritePtr _art;
    int _sortOrder;
    WebViewPointerFilter _filter;
    std::vector<WebViewPointerFilter::Event> _events;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // guards its scheduled events
    bool _loaded = false;
    bool _loading = false;
    bool _hidden = false;
    bool _impressionRecorded = false;
    bool _pressing = false;
};

}  // namespace engine
