#pragma once
// A house rewarded video loaded by the desktop ads layer; shows once, as DesktopAdsOverlay, and earns
// its reward only when watched to the end.

#include <memory>
#include <string>

#include "engine/ads/AdsSdkRewardedAd.h"
#include "engine/ads/DesktopAds.h"

namespace engine {

class DesktopAdsRewardedAd final : public AdsSdkRewardedAd,
                                   public std::enable_shared_from_this<DesktopAdsRewardedAd> {
  public:
    DesktopAdsRewardedAd(DesktopAds& sdk, std::string adUnitId);

    bool CanShowAd() const override;
    void Show(RewardCallback onUserEarnedReward) override;

    const std::string& adUnitId() const { return _adUnitId; }
    bool shown() const { return _shown; }

  private:
    DesktopAds::Handle _sdk;
    std::string _adUnitId;
    float _loadedAt;
    float _lifetime;
    bool _shown = false;
};

}  // namespace engine
