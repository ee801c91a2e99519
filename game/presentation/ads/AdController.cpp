#include "game/presentation/ads/AdController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Base64.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Rijndael256.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/web/WebView.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/CustomAdData.h"

namespace floe {

namespace {

// A screen-space canvas puts a rectangle's world corners in game-view pixels.
engine::Rect ScreenRectOf(const engine::RectTransform& rect) {
    engine::Vector3 c[4];
    rect.GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const engine::Vector3& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

template <class F>
auto AdController::Guarded(F f) {
    return [alive = std::weak_ptr<int>(_alive), f = std::move(f)](auto&&... args) {
        if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
}

AdController::AdController(Def def)
    : _admobBannerAd(def.admobBannerAd),
      _androidAdmobBannerId(std::move(def.androidAdmobBannerId)),
      _iOSAdmobBannerId(std::move(def.iOSAdmobBannerId)),
      _admobInterstitialAd(def.admobInterstitialAd),
      _androidAdmobInterstitialId(std::move(def.androidAdmobInterstitialId)),
      _iOSAdmobInterstitialId(std::move(def.iOSAdmobInterstitialId)),
      _secondsUntilNextInterstitial(def.secondsUntilNextInterstitial),
      _admobRewardBasedVideoAd(def.admobRewardBasedVideoAd),
      _androidAdmobRewardBasedVideoId(std::move(def.androidAdmobRewardBasedVideoId)),
      _iOSAdmobRewardBasedVideoId(std::move(def.iOSAdmobRewardBasedVideoId)),
      _admobRewardBasedVideoRewardAmount(def.admobRewardBasedVideoRewardAmount),
      _androidAdmobAppId(std::move(def.androidAdmobAppId)),
      _iOSAdmobAppId(std::move(def.iOSAdmobAppId)),
      _retryInterval(def.retryInterval),
      _rewardDelaySeconds(def.rewardDelaySeconds),
      _rewardCounterDuration(def.rewardCounterDuration),
      _customAdPosition(def.customAdPosition),
      _customBannerAdvertisementGameObject(def.customBannerAdvertisementGameObject),
      _noWifiBannerAdvertisementGameObject(def.noWifiBannerAdvertisementGameObject),
      _webViewTransitionSeconds(def.webViewTransitionSeconds),
      _feedTimeoutSeconds(def.feedTimeoutSeconds),
      _noWifiBannerURL(std::move(def.noWifiBannerURL)),
      _links(std::move(def.links)),
      _feed({std::move(def.feedBaseURL), std::move(def.aesKey), std::move(def.aesIvBase64),
             def.androidMireloId, def.iOSMireloId, &_links.ageRange}) {}

AdController::~AdController() = default;

// ---- life cycle ----------------------------------------------------------------------------------------

void AdController::Awake() {
    if (!ClaimInstance()) return;
    if (engine::AdsSdk* sdk = engine::AdsSdk::Current()) sdk->SetRaiseAdEventsOnMainThread(true);
    Setup();
    _retryTimer = _retryInterval;
}

void AdController::Start() {
    if (Instance() != this) return;
    // The game controller's reward rule decides the reward (it was an editor check; here it runs once).
    if (GameController* game = GameController::Instance())
        _admobRewardBasedVideoRewardAmount = game->RewardedVideoRewardAmount();
}

void AdController::OnDestroy() {
    _alive.reset();
    _feedRequest.Cancel();
}

void AdController::Setup() {
    // Set-up of the custom banner, first part.
    if (_customAdPosition == CustomAdPosition::Top || _customAdPosition == CustomAdPosition::Bottom)
        _adPosition = static_cast<engine::AdsPosition>(_customAdPosition);
    ConfigureCustomBanner();
    // The SDK starts wherever an ads layer exists: on phones the vendor's, on desktops our own.
    StartSdk();
    UpdateAdCanvasScalar();
    // The feed's query needs the host's address, which is looked up off the main thread; the request
    // itself goes out from the routine once the address is known.
    engine::DeviceInfo::BeginHostAddressLookup();
    StartRoutine(RequestFeed());
    SetCustomAdPosition();
}

void AdController::Update() {
    if (_isInitialized || _isInitializing) return;
    _retryTimer -= engine::Time::deltaTime();
    if (_retryTimer <= 0) {
        RetryInitialization();
        _retryTimer = _retryInterval;
    }
}

void AdController::LateUpdate() {
    // The window may change size: keep the ads canvas at the SDK's density and the page on its rectangle.
    engine::AdsSdk* sdk = engine::AdsSdk::Current();
    if (sdk && sdk->DeviceScale() != _appliedCanvasScale) UpdateAdCanvasScalar();
    SetWebViewFrame();
    // A page dropped by the web view since it showed (a re-layout that ran too long) leaves an empty
    // rectangle: put up whatever banner comes next instead.
    if (_customAdDisplaying && !CustomPageHeld()) {
        ForgetLostPage();
        HideCustomBanner();
        DisplayBanner();
    }
}

bool AdController::CustomPageHeld() const {
    return _customBannerAdvertisementWebView && _customBannerAdvertisementWebView->hasPage();
}

void AdController::ForgetLostPage() {
    Debug::Log("The banner feed's page is no longer in the web view; showing the next banner instead.");
    _customAdInitialized = false;
}

// ---- the SDK ---------------------------------------------------------------------------------------------

void AdController::StartSdk() {
    if (_isInitializing || _isInitialized) return;
    engine::AdsSdk* sdk = engine::AdsSdk::Current();
    if (!sdk) return;  // no ads layer on this platform
    _isInitializing = true;
    sdk->Initialize(Guarded([this](const engine::AdsInitializationStatus* status) {
        _isInitializing = false;
        if (status) {
            _isInitialized = true;
        } else {
            Debug::LogError("Google Mobile Ads initialization failed.");
            _isInitialized = false;
        }
    }));
}

void AdController::RetryInitialization() {
    if (!engine::AdsSdk::Current()) return;
    _isInitialized = false;
    StartSdk();
}

void AdController::UpdateAdCanvasScalar() {
    _advertismentCanvasScaler = sceneObject()->GetComponentInChildren<engine::CanvasScaler>(true);
    engine::AdsSdk* sdk = engine::AdsSdk::Current();
    // The SDK's device scale is the screen's density (dots per inch / 160), as it sizes its banners.
    _appliedCanvasScale = sdk ? sdk->DeviceScale() : 1.0f;
    if (_advertismentCanvasScaler) _advertismentCanvasScaler->SetScaleFactor(_appliedCanvasScale);
}

engine::AdsRequestConfiguration AdController::RequestConfigurationFor(AgeRangeType ageRange) {
    engine::AdsRequestConfiguration c;
    c.tagForUnderAgeOfConsent = engine::AdsTag::True;
    if (ageRange == AgeRangeType::YoungerThanThirteen) {
        c.tagForChildDirectedTreatment = engine::AdsTag::True;
        c.maxAdContentRating = engine::AdsMaxAdContentRating::G;
    } else {
        c.maxAdContentRating = engine::AdsMaxAdContentRating::T;
    }
    return c;
}

void AdController::ApplyRequestConfiguration() {
    if (engine::AdsSdk* sdk = engine::AdsSdk::Current())
        sdk->SetRequestConfiguration(RequestConfigurationFor(_feed.AgeRange()));
}

const std::string& AdController::BannerId() const {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? _iOSAdmobBannerId
                                                                                    : _androidAdmobBannerId;
}
const std::string& AdController::InterstitialId() const {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer
               ? _iOSAdmobInterstitialId
               : _androidAdmobInterstitialId;
}
const std::string& AdController::RewardedId() const {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer
               ? _iOSAdmobRewardBasedVideoId
               : _androidAdmobRewardBasedVideoId;
}
void AdController::SetupAdmob() {
    if (_admobBannerAd) {
        RequestBanner();
        HideBanner();
    }
    if (_admobInterstitialAd) {
        RequestInterstitial();
        HideInterstitial();
    }
    if (_admobRewardBasedVideoAd) RequestRewardBasedVideo();
}

void AdController::RequestBanner() {
    engine::AdsSdk* sdk = engine::AdsSdk::Current();
    if (!sdk) return;
    // The banner's own events need no handling: the banner shows itself once loaded.
    _bannerView = sdk->CreateBannerView(BannerId(), engine::AdsSize::Banner(), _adPosition);
    ApplyRequestConfiguration();
    _bannerView->LoadAd({});
    _bannerView->Hide();
}

void AdController::RequestInterstitial() {
    engine::AdsSdk* sdk = engine::AdsSdk::Current();
    if (!sdk) return;
    ApplyRequestConfiguration();
    sdk->LoadInterstitialAd(
        InterstitialId(), {},
        Guarded([this](std::shared_ptr<engine::AdsSdkInterstitialAd> ad, const engine::AdsError* error) {
            if (error) {
                Debug::Log("Interstitial ad failed to load with error: " + error->message);
                return;
            }
            if (!ad) {
                Debug::Log("Interstitial ad failed to load.");
                return;
            }
            Debug::Log("Interstitial ad loaded.");
            _interstitialAd = ad;
            ad->events.fullScreenContentClosed = Guarded([this] {
                RequestInterstitial();
                SetAudioToNormalValue();
            });
            // The audio was silenced for the show; a show that failed must not leave the game mute.
            ad->events.fullScreenContentFailed = Guarded([this](const engine::AdsError&) {
                RequestInterstitial();
                SetAudioToNormalValue();
            });
        }));
}

void AdController::RequestRewardBasedVideo() {
    engine::AdsSdk* sdk = engine::AdsSdk::Current();
    if (!sdk) return;
    ApplyRequestConfiguration();
    sdk->LoadRewardedAd(
        RewardedId(), {},
        Guarded([this](std::shared_ptr<engine::AdsSdkRewardedAd> ad, const engine::AdsError* error) {
            if (error) {
                Debug::Log("Rewarded ad failed to load with error: " + error->message);
                return;
            }
            if (!ad) {
                Debug::Log("Rewarded ad failed to load.");
                return;
            }
            Debug::Log("Rewarded ad loaded.");
            _rewardBasedVideoAd = ad;
            auto restore = [this] {
                if (!_links.activeUI || _links.activeUI() != UIType::GameOver) SetAudioToNormalValue();
            };
            ad->events.fullScreenContentClosed = Guarded([this, restore] {
                restore();
                RequestRewardBasedVideo();
            });
            ad->events.fullScreenContentFailed = Guarded([this, restore](const engine::AdsError&) {
                restore();
                RequestRewardBasedVideo();
            });
        }));
}

// ---- showing ----------------------------------------------------------------------------------------------

void AdController::DisplayBanner() {
    if (!_admobBannerAd) {
        Debug::LogError("AdController Error - Must enable admob banner ad.");
        return;
    }
    if (!CheckInternetAvailability()) {
        ShowPlaceholderBanner();
        return;
    }
    HidePlaceholderBanner();
    if (_customAdInitialized && !CustomPageHeld()) ForgetLostPage();
    if (_customAdInitialized) {
        ShowCustomBanner();
        return;
    }
    if (_displayAdmobBannerAd && _bannerView) {
        _bannerView->Show();
        return;
    }
    ShowPlaceholderBanner();
}

void AdController::HideBanner() {
    if (!_admobBannerAd) return;
    HideAllAds();
}

void AdController::HideAllAds() {
    HidePlaceholderBanner();
    // Also when the page was switched off while it showed, so it never stays up.
    if (_customAdInitialized || _customAdDisplaying) HideCustomBanner();
    if (_bannerView && _admobBannerAd) _bannerView->Hide();
}

void AdController::DisplayInterstitial() {
    if (!_admobInterstitialAd) {
        Debug::LogError("AdController Error - Must enable admob interstitial ad.");
        return;
    }
    if (!_interstitialReady) return;
    StartRoutine(InterstitialSpacing());
    if (_interstitialAd && CheckInternetAvailability() && _interstitialAd->CanShowAd()) {
        StopAudio();
        _interstitialAd->Show();
    }
}

engine::Routine AdController::InterstitialSpacing() {
    _interstitialReady = false;
    co_await engine::WaitForSeconds(_secondsUntilNextInterstitial);
    _interstitialReady = true;
}

void AdController::HideInterstitial() {
    if (!_admobInterstitialAd) Debug::LogError("AdController Error - Must enable admob interstitial ad.");
}

void AdController::DisplayRewardBasedVideo() {
    if (!_admobRewardBasedVideoAd) {
        Debug::LogError("AdController Error - Must enable admob reward based video ad.");
        return;
    }
    if (!CheckInternetAvailability()) {
        if (_links.failedInternetConnection) _links.failedInternetConnection();
        return;
    }
    if (!IsRewardBasedVideoAdLoaded()) {
        if (_links.failedToLoadRewardBasedVideoAd) _links.failedToLoadRewardBasedVideoAd();
        return;
    }
    StopAudio();
    _rewardBasedVideoAd->Show(Guarded([this](const engine::AdsReward&) { StartRoutine(PayReward()); }));
}

engine::Routine AdController::PayReward() {
    co_await engine::WaitForSeconds(_rewardDelaySeconds);
    if (GameController* game = GameController::Instance())
        game->AddCoin(_admobRewardBasedVideoRewardAmount, _rewardCounterDuration);
}

bool AdController::IsRewardBasedVideoAdLoaded() const {
    return _rewardBasedVideoAd && _rewardBasedVideoAd->CanShowAd();
}

void AdController::CheckInternetConnectionAndRequest() {
    if (engine::Application::platform() == engine::RuntimePlatform::WindowsEditor ||
        !CheckInternetAvailability())
        return;
    if (_admobInterstitialAd && _interstitialAd && !_interstitialAd->CanShowAd()) RequestInterstitial();
    if (_admobRewardBasedVideoAd && _rewardBasedVideoAd && !_rewardBasedVideoAd->CanShowAd())
        RequestRewardBasedVideo();
}

// ---- banners on the ads canvas
// ------------------------------------------------------------------------------

void AdController::ConfigureCustomBanner() {
    if (_customBannerAdvertisementGameObject) {
        _customBannerAdvertisementGameObject->SetActive(true);
        _customBannerAdvertisementRectTransform = _customBannerAdvertisementGameObject->rectTransform();
    }
    _customBannerAdvertisementWebView = GetComponent<engine::WebView>();
    SetWebViewFrame();
    ApplyWebViewSettings();
    if (_customBannerAdvertisementWebView) _customBannerAdvertisementWebView->SetEnabled(false);
    if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(false);
}

void AdController::ApplyWebViewSettings() {
    // Our web view never scrolls, zooms, bounces, resizes or shows pop-ups, and has no page history for
    // a back button; the one setting left is where links open.
    if (_customBannerAdvertisementWebView)
        _customBannerAdvertisementWebView->SetOpenLinksInExternalBrowser(true);
}

void AdController::SetWebViewFrame() {
    if (!_customBannerAdvertisementWebView || !_customBannerAdvertisementRectTransform) return;
    // The canvas places its rectangles when it draws; bring them up to date for this frame's input.
    if (_advertismentCanvasScaler)
        if (auto* canvas = _advertismentCanvasScaler->GetComponent<engine::Canvas>()) canvas->UpdateCanvas();
    _customBannerAdvertisementWebView->SetFrame(ScreenRectOf(*_customBannerAdvertisementRectTransform));
    // The page's CSS pixels are the canvas's units, so a 320 x 50 page fills the 320 x 50 rectangle.
    if (_advertismentCanvasScaler)
        _customBannerAdvertisementWebView->SetPageScale(_advertismentCanvasScaler->scaleFactor());
}

void AdController::ShowCustomBanner() {
    if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(true);
    if (engine::WebView* web = _customBannerAdvertisementWebView) {
        SetWebViewFrame();
        web->SetEnabled(true);
        web->Show(false, engine::WebView::Edge::None, _webViewTransitionSeconds);
    }
    _customAdDisplaying = true;
}

void AdController::HideCustomBanner() {
    if (engine::WebView* web = _customBannerAdvertisementWebView) {
        web->Hide(false, engine::WebView::Edge::None, _webViewTransitionSeconds);
        web->SetEnabled(false);
    }
    if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(false);
    _customAdDisplaying = false;
}

void AdController::ShowPlaceholderBanner() {
    if (_noWifiBannerAdvertisementGameObject) _noWifiBannerAdvertisementGameObject->SetActive(true);
}

void AdController::HidePlaceholderBanner() {
    if (_noWifiBannerAdvertisementGameObject) _noWifiBannerAdvertisementGameObject->SetActive(false);
}

engine::Vector2 AdController::BannerAnchorPivot(engine::AdsPosition position) {
    switch (position) {
        case engine::AdsPosition::Top:
            return {0.5f, 1};
        case engine::AdsPosition::Bottom:
            return {0.5f, 0};
        case engine::AdsPosition::TopLeft:
            return {0, 1};
        case engine::AdsPosition::TopRight:
            return {1, 1};
        case engine::AdsPosition::BottomLeft:
            return {0, 0};
        case engine::AdsPosition::BottomRight:
            return {1, 0};
        default:
            return {0.5f, 0.5f};
    }
}

void AdController::SetCustomAdPosition() {
    engine::Vector2 point = BannerAnchorPivot(_adPosition);
    auto place = [point](engine::RectTransform* rect) {
        if (!rect) return;
        rect->SetAnchors(point, point);
        rect->SetPivot(point);
    };
    place(_customBannerAdvertisementRectTransform);
    _noWifiBannerAdvertisementRectTransform = _noWifiBannerAdvertisementGameObject
                                                  ? _noWifiBannerAdvertisementGameObject->rectTransform()
                                                  : nullptr;
    place(_noWifiBannerAdvertisementRectTransform);
}

void AdController::NoWifiBannerAdClicked() {
    engine::Application::OpenURL(_noWifiBannerURL);
}

// ---- the custom banner feed
// ---------------------------------------------------------------------------------

engine::Routine AdController::RequestFeed() {
    co_await engine::DeviceInfo::WaitForHostAddress();
    _feedURL = _feed.GetFeedURL();
    engine::HttpClient* client = engine::HttpClient::Current();
    if (_feedURL.empty() || !client) {
        if (!client) Debug::LogError("AdController Error - No HTTP client to fetch the banner feed.");
        _customAdInitialized = false;
        _feedDone = true;
        co_return;
    }
    engine::HttpRequestOptions options;
    options.timeoutSeconds = _feedTimeoutSeconds;
    _feedRequest = client->Request(_feedURL, options);
    co_await _feedRequest.Wait();
    _feedDone = true;

    bool connected = _feedRequest.succeeded();
    long status = _feedRequest.statusCode();
    if (_feed.UnderAgeOrPrivate() || !connected || status != 200) {
        // A feed that is down costs only the custom banner; say why for whoever reads the log.
        if (!connected)
            Debug::Log("The banner feed could not be reached: " + _feedRequest.errorText());
        else if (status != 200)
            Debug::Log("The banner feed answered with status " + std::to_string(status) + ".");
        _customAdInitialized = false;
        _feedRequest = engine::HttpRequest();
        co_return;
    }
    std::string reply = _feedRequest.body();
    _feedRequest = engine::HttpRequest();
    HandleFeedReply(reply);
}

void AdController::HandleFeedReply(const std::string& replyText) {
    std::string error;
    std::optional<CustomAdData> data = CustomAdData::Parse(replyText, &error);
    if (!data) {
        Debug::Log("The banner feed's reply was not understood: " + error + ".");
        _customAdInitialized = false;
        return;
    }
    // An action longer than any the feed sends would be rewritten at every save (every fish picked up).
    if (data->Action.size() > SaveGameData::kMaxAdActionLength) {
        Debug::Log("The banner feed's action of " + std::to_string(data->Action.size()) +
                   " characters is not one; no banner.");
        _customAdInitialized = false;
        return;
    }
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().AdAction = data->Action;
        save->SaveGame();
    }
    const std::string& action = data->Action;
    if (action == "normal" || action == "backfill" || action == "error") {
        if (data->Body.empty() || !_customBannerAdvertisementWebView) {
            _customAdInitialized = false;
            return;
        }
        engine::WebView* web = _customBannerAdvertisementWebView;
        if (!web->LoadHTMLString(data->Body, "")) {
            // The web view said why; the placeholder banner stands in.
            Debug::Log("The banner feed's page was refused; showing the placeholder banner.");
            _customAdInitialized = false;
            return;
        }
        SetWebViewFrame();
        ApplyWebViewSettings();
        web->Hide(false, engine::WebView::Edge::None, _webViewTransitionSeconds);
        _customAdInitialized = true;
        CustomBannerPrivacyCheck();
    } else if (action == "admob") {
        _displayAdmobBannerAd = true;
    } else {
        _customAdInitialized = false;
    }
}

void AdController::CustomBannerPrivacyCheck() {
    if (!_feed.UnderAgeOrPrivate()) return;
    _customAdInitialized = false;
    // Never leave the page up for a player it must not reach.
    if (_customAdDisplaying) HideCustomBanner();
}

bool AdController::CheckInternetAvailability() const {
    const GameController* game = GameController::Instance();
    return game && game->CheckInternetAvailability();
}

void AdController::StopAudio() {
    if (_links.stopAudio) _links.stopAudio();
}

void AdController::SetAudioToNormalValue() {
    if (_links.setAudioToNormalValue) _links.setAudioToNormalValue();
}

}  // namespace floe
