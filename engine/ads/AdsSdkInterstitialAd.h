#pragma once
// A loaded interstitial ad (AdsSdk::LoadInterstitialAd).

#include "engine/ads/AdsSdkFullScreenAd.h"

namespace engine {

class AdsSdkInterstitialAd : public AdsSdkFullScreenAd {
  public:
    // Covers the game until the player closes it; a failure arrives as fullScreenContentFailed.
    virtual void Show() = 0;
};

}  // namespace engine
