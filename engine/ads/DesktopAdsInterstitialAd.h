#pragma once
// A house interstitial loaded by the desktop ads layer; shows once, as DesktopAdsOverlay.

#include <memory>
#include <string>

#include "engine/ads/AdsSdkInterstitialAd.h"
#include "engine/ads/DesktopAds.h"

namespace engine {

class DesktopAdsInterstitialAd final : public AdsSdkInterstitialAd,
                                       public std::enable_shared_from_this<DesktopAdsInterstitialAd> {
  public:
    DesktopAdsInterstitialAd(DesktopAds& sdk, std::string adUnitId);

    bool CanShowAd() const override;
    void Show() override;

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
