#pragma once
// Every ad the game shows. The mediation side starts the ads SDK (retrying every _retryInterval seconds
// of scaled time after a failure), asks it for a banner, an interstitial and a rewarded video with a
// request configuration made from the player's age range, shows at most one interstitial every
// _secondsUntilNextInterstitial seconds, pays the rewarded video's coins, and silences the game while a
// full-screen ad covers it. The custom side fetches one HTML banner page from the ad feed and shows it
// in the web view on this object; players under 18, and players who keep their personal data, never
// get it. When the internet is unreachable the placeholder banner (our own art and a button) shows.
//
// DisplayBanner picks the custom banner when the web view holds its page, else the mediation banner when the
// feed allowed it, else the placeholder.
//
// The feed's query, cipher, request and privacy check live in CustomBannerFeed; where the banners sit and
// which of our own shows, in BannerPlacement. This controller owns both and keeps the flow between them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdsSdk.h"
#include "engine/core/Singleton.h"
#include "engine/platform/HttpRequest.h"
#include "game/kit/types/GameEnums.h"
#include "game/presentation/ads/BannerPlacement.h"
#include "game/presentation/ads/CustomBannerFeed.h"

namespace engine {
class CanvasScaler;
class RectTransform;
class SceneObject;
class WebView;
}  // namespace engine

namespace floe {

class AdController final : public engine::Singleton<AdController> {
  public:
    enum class CustomAdPosition : int32_t { Top = 0, Bottom = 1 };

    // The other controllers the ads talk to. Each is the real controller's operation once that
    // controller exists; BuildAdvertising wires them. Left empty: the age range is the saved one, the
    // active screen counts as none, and audio and dialogs are left alone.
    struct Links {
        std::function<AgeRangeType()> ageRange;                // UIPrivacyController::AgeRange
        std::function<UIType()> activeUI;                      // UIController::ActiveUI
        std::function<void()> stopAudio;                       // AudioController::StopAudio
        std::function<void()> setAudioToNormalValue;           // AudioController::SetAudioToNormalValue
        std::function<void()> failedInternetConnection;        // UIInfo::FailedInternetConnection
        std::function<void()> failedToLoadRewardBasedVideoAd;  // UIInfo::FailedToLoadRewardBasedVideoAd
    };

    struct Def {
        // ---- mediation ads
        bool admobBannerAd = true;
        std::string androidAdmobBannerId, iOSAdmobBannerId;
        bool admobInterstitialAd = true;
        std::string androidAdmobInterstitialId, iOSAdmobInterstitialId;
        float secondsUntilNextInterstitial = 120;  // scaled seconds
        bool admobRewardBasedVideoAd = true;
        std::string androidAdmobRewardBasedVideoId, iOSAdmobRewardBasedVideoId;
        int32_t admobRewardBasedVideoRewardAmount = 20;
        std::string androidAdmobAppId, iOSAdmobAppId;
        float retryInterval = 1;          // scaled seconds between initialisation retries
        float rewardDelaySeconds = 0.5f;  // scaled seconds from the reward to the coins
        float rewardCounterDuration = 0.25f;
        // ---- banners
        CustomAdPosition customAdPosition = CustomAdPosition::Bottom;
        engine::SceneObject* customBannerAdvertisementGameObject = nullptr;
        engine::SceneObject* noWifiBannerAdvertisementGameObject = nullptr;
        float webViewTransitionSeconds = 0.4f;
        // ---- the custom banner feed (from the host settings)
        std::string feedBaseURL;
        std::string aesKey;
        std::string aesIvBase64;
        int32_t androidMireloId = 0;
        int32_t iOSMireloId = 0;
        float feedTimeoutSeconds = 30;
        std::string noWifiBannerURL;
        Links links;
    };

    AdController() : AdController(Def{}) {}
    explicit AdController(Def def);
    ~AdController() override;

    // ---- mediation ads -------------------------------------------------------------------------------
    void Setup();
    void SetupAdmob();
    void RetryInitialization();
    void DisplayBanner();
    void HideBanner();
    void HideAllAds();
    void DisplayInterstitial();
    void HideInterstitial();
    void DisplayRewardBasedVideo();
    bool IsRewardBasedVideoAdLoaded() const;
    bool CheckForRewardedAd() const { return IsRewardBasedVideoAdLoaded(); }
    void CheckInternetConnectionAndRequest();
    void UpdateAdCanvasScalar();
    void SetAdmobRewardBasedVideoRewardAmount(int32_t amount) { _admobRewardBasedVideoRewardAmount = amount; }
    // The configuration every request is made with, by age range.
    static engine::AdsRequestConfiguration RequestConfigurationFor(AgeRangeType ageRange);

    // ---- the custom banner feed -----------------------------------------------------------------------
    std::string GetFeedURL() { return _feed.GetFeedURL(); }
    std::string GetQueryStringParameter() const { return _feed.GetQueryStringParameter(); }
    std::string EncryptAes(const std::string& queryString) const { return _feed.EncryptAes(queryString); }
    void SetCustomAdPosition() { _placement.SetCustomAdPosition(); }
    void CustomBannerPrivacyCheck();
    void SetAndroidMireloId(int32_t id) { _feed.SetAndroidMireloId(id); }
    void NoWifiBannerAdClicked() { _placement.NoWifiBannerAdClicked(); }
    // The pieces of GetQueryStringParameter and GetFeedURL, for tests and tools.
    static std::string QueryString(int32_t mireloId, const std::string& productName, const std::string& ipv4,
                                   const std::string& deviceModel, const std::string& deviceId) {
        return CustomBannerFeed::QueryString(mireloId, productName, ipv4, deviceModel, deviceId);
    }
    static std::string EncryptAes(const std::string& queryString, const std::string& key,
                                  const std::string& ivBase64, std::string* error) {
        return CustomBannerFeed::EncryptAes(queryString, key, ivBase64, error);
    }
    static std::string EscapeDataObject(const std::string& base64) {
        return CustomBannerFeed::EscapeDataObject(base64);
    }
    static engine::Vector2 BannerAnchorPivot(engine::AdsPosition position) {
        return BannerPlacement::BannerAnchorPivot(position);
    }

    // ---- accessors -----------------------------------------------------------------------------------
    bool AdmobBannerAd() const { return _admobBannerAd; }
    const std::string& AndroidAdmobBannerId() const { return _androidAdmobBannerId; }
    const std::string& IOSAdmobBannerId() const { return _iOSAdmobBannerId; }
    bool AdmobInterstitialAd() const { return _admobInterstitialAd; }
    const std::string& AndroidAdmobInterstitialId() const { return _androidAdmobInterstitialId; }
    const std::string& IOSAdmobInterstitialId() const { return _iOSAdmobInterstitialId; }
    float SecondsUntilNextInterstitial() const { return _secondsUntilNextInterstitial; }
    bool AdmobRewardBasedVideoAd() const { return _admobRewardBasedVideoAd; }
    const std::string& AndroidAdmobRewardBasedVideoId() const { return _androidAdmobRewardBasedVideoId; }
    const std::string& IOSAdmobRewardBasedVideoId() const { return _iOSAdmobRewardBasedVideoId; }
    int32_t AdmobRewardBasedVideoRewardAmount() const { return _admobRewardBasedVideoRewardAmount; }
    const std::string& AndroidAdmobAppId() const { return _androidAdmobAppId; }
    const std::string& IOSAdmobAppId() const { return _iOSAdmobAppId; }
    int32_t AndroidMireloId() const { return _feed.AndroidMireloId(); }
    int32_t IOSMireloId() const { return _feed.IOSMireloId(); }
    CustomBannerFeed& Feed() { return _feed; }
    CustomAdPosition CustomAdPositionSetting() const { return _customAdPosition; }
    engine::AdsPosition AdPosition() const { return _placement.AdPosition(); }
    bool CustomAdDisplaying() const { return _placement.CustomAdDisplaying(); }
    bool CustomAdInitialized() const { return _customAdInitialized; }
    bool DisplayAdmobBannerAd() const { return _displayAdmobBannerAd; }
    bool IsInitializing() const { return _isInitializing; }
    bool IsInitialized() const { return _isInitialized; }
    bool InterstitialReady() const { return _interstitialReady; }
    bool FeedRequestDone() const { return _feed.Done(); }
    const std::string& FeedURL() const { return _feed.FeedURL(); }
    engine::AdsSdkBannerView* BannerView() const { return _bannerView.get(); }
    engine::AdsSdkInterstitialAd* InterstitialAd() const { return _interstitialAd.get(); }
    engine::AdsSdkRewardedAd* RewardBasedVideoAd() const { return _rewardBasedVideoAd.get(); }
    engine::WebView* CustomBannerAdvertisementWebView() const {
        return _placement.CustomBannerAdvertisementWebView();
    }
    engine::SceneObject* CustomBannerAdvertisementGameObject() const {
        return _placement.CustomBannerAdvertisementGameObject();
    }
    engine::SceneObject* NoWifiBannerAdvertisementGameObject() const {
        return _placement.NoWifiBannerAdvertisementGameObject();
    }
    engine::CanvasScaler* AdvertismentCanvasScaler() const { return _placement.AdvertismentCanvasScaler(); }
    BannerPlacement& Placement() { return _placement; }
    Links& links() { return _links; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void StartSdk();
    void ApplyRequestConfiguration();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    engine::Routine InterstitialSpacing();
    engine::Routine PayReward();
    engine::Routine RequestFeed();
    void HandleFeedReply(const std::optional<CustomAdData>& data);
    void ForgetLostPage();
    bool CheckInternetAvailability() const;
    void StopAudio();
    void SetAudioToNormalValue();
    const std::string& BannerId() const;
    const std::string& InterstitialId() const;
    const std::string& RewardedId() const;
    // Wraps a callback the SDK keeps so that it does nothing once this controller is gone.
    template <class F>
    auto Guarded(F f);

    // Settings.
    bool _admobBannerAd;
    std::string _androidAdmobBannerId, _iOSAdmobBannerId;
    bool _admobInterstitialAd;
    std::string _androidAdmobInterstitialId, _iOSAdmobInterstitialId;
    float _secondsUntilNextInterstitial;
    bool _admobRewardBasedVideoAd;
    std::string _androidAdmobRewardBasedVideoId, _iOSAdmobRewardBasedVideoId;
    int32_t _admobRewardBasedVideoRewardAmount;
    std::string _androidAdmobAppId, _iOSAdmobAppId;
    float _retryInterval;
    float _rewardDelaySeconds;
    float _rewardCounterDuration;
    CustomAdPosition _customAdPosition;
    BannerPlacement _placement;
    Links _links;
    CustomBannerFeed _feed;  // after _links: it reads the age-range link

    // Run-time state.
    bool _isInitializing = false;
    bool _isInitialized = false;
    float _retryTimer = 0;
    std::unique_ptr<engine::AdsSdkBannerView> _bannerView;
    std::shared_ptr<engine::AdsSdkInterstitialAd> _interstitialAd;
    bool _interstitialReady = true;
    std::shared_ptr<engine::AdsSdkRewardedAd> _rewardBasedVideoAd;
    bool _displayAdmobBannerAd = false;
    bool _customAdInitialized = false;
    float _appliedCanvasScale = 0;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace floe
