/*
 * Hands a loaded rewarded ad and the game's reward callback to the ads layer, which is given the
 * outcome of CanShowAd with them.
 */
#include "engine/ads/DesktopAdsRewardedAd.h"

#include "engine/core/Log.h"

namespace engine {

DesktopAdsRewardedAd::DesktopAdsRewardedAd(DesktopAds& sdk, std::string adUnitId)
    : _sdk(sdk.handle()),
      _adUnitId(std::move(adUnitId)),
      _loadedAt(DesktopAds::Now()),
      _lifetime(sdk.def().adLifetimeSeconds) {}

bool DesktopAdsRewardedAd::CanShowAd() const {
    return !_shown && !_sdk.expired() && DesktopAds::Now() - _loadedAt < _lifetime;
}

void DesktopAdsRewardedAd::Show(RewardCallback onUserEarnedReward) {
    auto sdk = _sdk.lock();
    // Without the layer the reward callback is dropped uncalled, and the ad is not marked as
    // shown.
    if (!sdk) {
        Log::Warning("A rewarded ad was shown after the desktop ads layer had gone; nothing happens.");
        return;
    }
    // Must precede the next line, which makes CanShowAd false.
    bool canShow = CanShowAd();
    _shown = true;
    (*sdk)->ShowFullScreen(shared_from_this(), DesktopAdsOverlay::Kind::Rewarded, canShow,
                           std::move(onUserEarnedReward));
}

}  // namespace engine
