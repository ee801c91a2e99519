#pragma once
// A loaded rewarded video ad (AdsSdk::LoadRewardedAd).

#include <functional>

#include "engine/ads/AdsSdkFullScreenAd.h"

namespace engine {

class AdsSdkRewardedAd : public AdsSdkFullScreenAd {
  public:
    using RewardCallback = std::function<void(const AdsReward&)>;
    // Covers the game until the player closes it. `onUserEarnedReward` is called once the video has been
    // watched to its end, before fullScreenContentClosed; a player who closes it early earns nothing.
    virtual void Show(RewardCallback onUserEarnedReward) = 0;
};

}  // namespace engine
