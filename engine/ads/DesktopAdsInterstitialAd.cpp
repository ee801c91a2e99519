/*
 * Hands a loaded interstitial to the ads layer to show, along with whether it is still unshown and
 * within its lifetime.
 */
#include "engine/ads/DesktopAdsInterstitialAd.h"

#include "engine/core/Log.h"

namespace engine {

DesktopAdsInterstitialAd::DesktopAdsInterstitialAd(DesktopAds& sdk, std::string adUnitId)
    : _sdk(sdk.handle()),
      _adUnitId(std::move(adUnitId)),
      _loadedAt(DesktopAds::Now()),
      _lifetime(sdk.def().adLifetimeSeconds) {}

bool DesktopAdsInterstitialAd::CanShowAd() const {
    return !_shown && !_sdk.expired() && DesktopAds::Now() - _loadedAt < _lifetime;
}

void DesktopAdsInterstitialAd::Show() {
    auto sdk = _sdk.lock();
    if (!sdk) {
        Log::Warning("An interstitial was shown after the desktop ads layer had gone; nothing happens.");
        return;
    }
    // Read before `_shown` is set, because CanShowAd is false from then on; a second Show still
    // reaches the layer, with `canShow` false.
    bool canShow = CanShowAd();
    _shown = true;
    (*sdk)->ShowFullScreen(shared_from_this(), DesktopAdsOverlay::Kind::Interstitial, canShow, {});
}

}  // namespace engine
