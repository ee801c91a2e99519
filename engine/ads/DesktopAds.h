#pragma once
// The desktop build's ads layer: it behaves like an ad network to the game, with house ads of our own.
//
// Initialisation and loads complete `delaySeconds` of real time after they are asked for, delivered in
// this component's Update (the main thread, during a frame). The banner is our 320 x 50 house banner,
// drawn above the game where its view is placed; interstitials and rewarded videos are full-screen
// overlays (DesktopAdsOverlay) that take every press while they show. Everything runs on real time, so
// ads show and close while the game's time scale is 0.
//
// The Def's switches make initialisation fail, loads fail or find no ad, and shows fail, so every
// branch of the game's ad code can be reached in the window and in tests. The request configuration
// the game last gave is kept for tests to read.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdsSdk.h"
#include "engine/ads/DesktopAdsOverlay.h"
#include "engine/core/Component.h"

namespace engine {

class DesktopAdsBannerView;

class DesktopAds final : public Component, public AdsSdk {
  public:
    enum class LoadResult { Ok, Fail, NoFill };
    struct Def {
        bool initializationFails = false;
        LoadResult loadResult = LoadResult::Ok;
        bool showFails = false;
        // How long initialisation and each load take, real seconds.
        float delaySeconds = 0.5f;
        std::string bannerArt = "ui/banner_house.svg";
        // The game view is treated as a phone screen this many dp wide.
        float viewWidthDp = 360;
        // A loaded interstitial or rewarded ad can be shown for this long, as on an ad network.
        float adLifetimeSeconds = 3600;
        AdsReward reward{"Reward", 1};
        // The full-screen ads' art and timing (`seconds`: the countdown and the video's length).
        DesktopAdsOverlay::Def overlay;
        int bannerSortOrder = 900'000;
        int bannerInputPriority = 900'000;
    };

    DesktopAds() : DesktopAds(Def{}) {}
    explicit DesktopAds(const Def& def);
    ~DesktopAds() override;

    // ---- AdsSdk ------------------------------------------------------------------------------------
    void SetRaiseAdEventsOnMainThread(bool mainThread) override;
    void Initialize(InitializationCallback onComplete) override;
    void SetRequestConfiguration(const AdsRequestConfiguration& configuration) override;
    AdsRequestConfiguration requestConfiguration() const override { return _requestConfiguration; }
    std::unique_ptr<AdsSdkBannerView> CreateBannerView(const std::string& adUnitId, AdsSize size,
                                                       AdsPosition position) override;
    void LoadInterstitialAd(const std::string& adUnitId, const AdsRequest& request,
                            InterstitialLoadCallback onLoaded) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdsRequest& request,
                        RewardedLoadCallback onLoaded) override;
    // The game view's width in pixels over `viewWidthDp`.
    float DeviceScale() const override;

    // ---- what tests and developers read -----------------------------------------------------------
    const Def& def() const { return _def; }
    bool raiseAdEventsOnMainThread() const { return _raiseAdEventsOnMainThread; }
    bool initialized() const { return _initialized; }
    // How many times the game set the configuration.
    int requestConfigurationCount() const { return _requestConfigurationCount; }
    int interstitialLoadsRequested() const { return _interstitialLoads; }
    int rewardedLoadsRequested() const { return _rewardedLoads; }
    DesktopAdsOverlay& overlay() { return *_overlay; }
    const std::vector<DesktopAdsBannerView*>& bannerViews() const { return _banners; }

    // ---- used by the desktop ad objects ------------------------------------------------------------
    // Weak handle the ad objects keep; empty once the layer is gone.
    using Handle = std::weak_ptr<DesktopAds* const>;
    Handle handle() const { return _handle; }
    // Runs `fire` in the first Update at least `delaySeconds` of real time from now, unless `guard`
    // has expired by then.
    void Schedule(float delaySeconds, std::weak_ptr<const void> guard, std::function<void()> fire);
    void ShowFullScreen(const std::shared_ptr<AdsSdkFullScreenAd>& ad, DesktopAdsOverlay::Kind kind,
                        bool canShow, AdsSdkRewardedAd::RewardCallback onReward);
    void AddBanner(DesktopAdsBannerView* banner);
    void RemoveBanner(DesktopAdsBannerView* banner);
    static float Now();

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    struct Pending {
        float due;
        std::weak_ptr<const void> guard;
        std::function<void()> fire;
    };
    AdsError LoadError() const;

    Def _def;
    std::shared_ptr<DesktopAds* const> _handle;
    std::unique_ptr<DesktopAdsOverlay> _overlay;
    std::vector<Pending> _pending;
    std::vector<Pending> _due;
    std::vector<DesktopAdsBannerView*> _banners;
    std::vector<DesktopAdsBannerView*> _bannerScratch;
    AdsRequestConfiguration _requestConfiguration;
    int _requestConfigurationCount = 0;
    int _interstitialLoads = 0;
    int _rewardedLoads = 0;
    bool _raiseAdEventsOnMainThread = false;
    bool _initialized = false;
};

}  // namespace engine
