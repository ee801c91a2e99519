#pragma once
// The mobile ads SDK as the game uses it: start-up, the global request configuration, a banner view,
// and interstitial and rewarded ads. A phone build puts the vendor's SDK behind this interface; the
// desktop build has its own ads layer (DesktopAds) that behaves like an ad network with house ads.
//
// Every callback and event is delivered on the main thread, during a frame, never from inside the call
// that caused it.

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdsSdkBannerView.h"
#include "engine/ads/AdsSdkInterstitialAd.h"
#include "engine/ads/AdsSdkRewardedAd.h"
#include "engine/ads/AdsSdkTypes.h"

namespace engine {

class AdsSdk {
  public:
    // Receives the status on success and nullptr on failure.
    using InitializationCallback = std::function<void(const AdsInitializationStatus*)>;
    // Either may be absent: an ad without an error, an error without an ad, or neither (nothing to show).
    using InterstitialLoadCallback =
        std::function<void(std::shared_ptr<AdsSdkInterstitialAd>, const AdsError*)>;
    using RewardedLoadCallback = std::function<void(std::shared_ptr<AdsSdkRewardedAd>, const AdsError*)>;

    virtual ~AdsSdk();

    // The SDK the game talks to; nullptr while none is installed. An SDK installs itself when made and
    // leaves the slot when it goes away.
    static AdsSdk* Current();

    // Vendor SDKs deliver events on their own threads unless told otherwise; the game always asks for
    // the main thread.
    virtual void SetRaiseAdEventsOnMainThread(bool mainThread) = 0;
    virtual void Initialize(InitializationCallback onComplete) = 0;

    virtual void SetRequestConfiguration(const AdsRequestConfiguration& configuration) = 0;
    virtual AdsRequestConfiguration requestConfiguration() const = 0;

    // A view that shows nothing until a request loads into it.
    virtual std::unique_ptr<AdsSdkBannerView> CreateBannerView(const std::string& adUnitId, AdsSize size,
                                                               AdsPosition position) = 0;
    virtual void LoadInterstitialAd(const std::string& adUnitId, const AdsRequest& request,
                                    InterstitialLoadCallback onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdsRequest& request,
                                RewardedLoadCallback onLoaded) = 0;

    // Screen pixels per density-independent pixel (dp), as the SDK sizes its banners.
    virtual float DeviceScale() const = 0;

  protected:
    AdsSdk();
};

}  // namespace engine
