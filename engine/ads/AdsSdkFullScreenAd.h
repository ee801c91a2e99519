#pragma once
// What interstitial and rewarded ads share: a loaded ad object that can be shown once, over the whole
// game, and reports what the player does with it.

#include <functional>

#include "engine/ads/AdsSdkTypes.h"

namespace engine {

class AdsSdkFullScreenAd {
  public:
    // Every event arrives on the main thread (see AdsSdk::SetRaiseAdEventsOnMainThread).
    struct Events {
        std::function<void(const AdsValue&)> paid;
        std::function<void()> impressionRecorded;
        std::function<void()> clicked;
        std::function<void()> fullScreenContentOpened;
        std::function<void()> fullScreenContentClosed;
        std::function<void(const AdsError&)> fullScreenContentFailed;
    };

    virtual ~AdsSdkFullScreenAd() = default;

    // False once the ad has been shown, or when it has expired.
    virtual bool CanShowAd() const = 0;

    Events events;
};

}  // namespace engine
