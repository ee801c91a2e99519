#pragma once
// Puts the ads into the Game scene: the Advertisement object with the AdController, its web view and
// (when no other ads layer is installed) the desktop ads layer, and under it the ads canvas with the
// custom banner's rectangle and the placeholder banner (its own "no connection" art, unlike the house
// ad's, with a button that opens the placeholder page).
//
//   Advertisement              AdController, WebView, DesktopAds
//     Advertisement Canvas     Canvas (above the screens), CanvasScaler (set to the screen density)
//       Custom Banner          320 x 50, covered by the web view while the feed's page shows
//       No Wifi Banner         320 x 50, Image + Button; shown when the internet is unreachable

#include <string>

#include "engine/ads/DesktopAds.h"
#include "engine/web/WebView.h"
#include "game/presentation/ads/AdController.h"

namespace engine {
class SceneObject;
}

namespace floe {

struct HostSettings;

struct AdvertisingDef {
    // The controller's designer values. Its feed, cipher and placeholder-page settings are taken from
    // the host settings by AdvertisingDefFromSettings.
    AdController::Def controller;
    int canvasSortOrder = 50;
    // Banner size in canvas units (dp): the standard 320 x 50.
    engine::Vector2 bannerSize{320, 50};
    std::string placeholderArt = "ui/banner_offline.svg";
    engine::WebView::Def webView;
    // Used only when no ads layer is installed yet (a phone build installs the vendor's first).
    engine::DesktopAds::Def desktopAds;
};

// The defaults with the feed address, key, IV, ad-platform id, placeholder page and the desktop ads'
// test switches from `settings`.
AdvertisingDef AdvertisingDefFromSettings(const HostSettings& settings);

// Builds the objects above under `uiRoot` (or at the top level when it is nullptr or lies inside a
// canvas) and returns the controller. Call it while building the Game scene.
AdController* BuildAdvertising(engine::SceneObject* uiRoot, const AdvertisingDef& def);
AdController* BuildAdvertising(engine::SceneObject* uiRoot);

}  // namespace floe
