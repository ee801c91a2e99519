/*
 * Runs the game's banner, interstitial and rewarded ads, choosing banners from an ads SDK, a web
 * page supplied by a banner feed, and a placeholder. Awake starts the SDK and the feed request
 * side by side; both answer later, one through a callback and the other through a routine. The
 * feed's reply can set _customAdInitialized or _displayAdmobBannerAd, and DisplayBanner reads
 * those flags on each call to pick a banner. Interstitial and rewarded ads are loaded ahead, shown
 * on request and loaded again once closed or failed. Callbacks handed to the SDK go through
 * Guarded, so they do nothing after OnDestroy.
 */
#include "game/presentation/ads/AdController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/web/WebView.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/CustomAdData.h"

namespace floe {

// The wrapper holds only a weak reference, so a pending callback does not keep _alive up. Once
// OnDestroy drops the owner, the callback returns before f can touch a dead `this`. The test takes
// no lock, so it holds only while callbacks and destruction run on the same thread.
template <class F>
auto AdController::Guarded(F f) {
    return [alive = std::weak_ptr<int>(_alive), f = std::move(f)](auto&&... args) {
        if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
}

// The feed gets the address of ageRange inside _links, not a copy, so _links has to stay in place
// for as long as the feed may read it. The reward amount set here is provisional: Start replaces
// it when a game controller exists.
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
      _placement({def.customBannerAdvertisementGameObject, def.noWifiBannerAdvertisementGameObject,
                  def.webViewTransitionSeconds, def.noWifiBannerURL}),
      _links(std::move(def.links)),
      _feed({std::move(def.feedBaseURL), std::move(def.aesKey), std::move(def.aesIvBase64),
             def.androidMireloId, def.iOSMireloId, &_links.ageRange, def.feedTimeoutSeconds}) {}

AdController::~AdController() = default;

// ---- life cycle ----------------------------------------------------------------------------------------

void AdController::Awake() {
    // A duplicate instance stops here and does not run Setup.
    if (!ClaimInstance()) return;
    // Asked for before Setup hands over the first callback, because the callbacks change plain
    // flags and start routines without any locking.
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

// Closes both ways an answer can come in: outstanding SDK callbacks become no-ops, and the feed
// request is cancelled.
void AdController::OnDestroy() {
    _alive.reset();
    _feed.Cancel();
}

void AdController::Setup() {
    // Set-up of the custom banner, first part.
    if (_customAdPosition == CustomAdPosition::Top || _customAdPosition == CustomAdPosition::Bottom)
        _placement.SetAdPosition(static_cast<engine::AdsPosition>(_customAdPosition));
    _placement.ConfigureCustomBanner(GetComponent<engine::WebView>());
    // The SDK starts wherever an ads layer exists: on phones the vendor's, on desktops our own.
    StartSdk();
    UpdateAdCanvasScalar();
    // The feed's query needs the host's address, which is looked up off the main thread; the request
    // itself goes out from the routine once the address is known.
    engine::DeviceInfo::BeginHostAddressLookup();
    StartRoutine(RequestFeed());
    _placement.SetCustomAdPosition();
}

void AdController::Update() {
    // The countdown stands still while an attempt is pending, so a retry comes a full interval
    // after the last failure. With an interval of 10 s and an attempt that fails after 3 s, the
    // next one goes out 10 s after the failure, not 7.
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
    // Exact comparison is enough here, since _appliedCanvasScale holds the very value DeviceScale
    // last returned.
    if (sdk && sdk->DeviceScale() != _appliedCanvasScale) UpdateAdCanvasScalar();
    _placement.SetWebViewFrame();
    // A page dropped by the web view since it showed (a re-layout that ran too long) leaves an empty
    // rectangle: put up whatever banner comes next instead.
    if (_placement.CustomAdDisplaying() && !_placement.CustomPageHeld()) {
        // The lost page is forgotten and its rectangle taken down before DisplayBanner picks
        // again, so the choice falls to the SDK's banner or the placeholder.
        ForgetLostPage();
        _placement.HideCustomBanner();
        DisplayBanner();
    }
}

// Clearing the flag takes the custom page out of DisplayBanner's choice. HandleFeedReply is what
// sets it again, and Setup asks the feed once.
void AdController::ForgetLostPage() {
    Debug::Log("The banner feed's page is no longer in the web view; showing the next banner instead.");
    _customAdInitialized = false;
}

// ---- the SDK ---------------------------------------------------------------------------------------------

void AdController::StartSdk() {
    if (_isInitializing || _isInitialized) return;
    engine::AdsSdk* sdk = engine::AdsSdk::Current();
    if (!sdk) return;  // no ads layer on this platform
    // Set before Initialize, because the callback might run inside that call. Setting it
    // afterwards would overwrite the callback's false and block every later retry.
    _isInitializing = true;
    sdk->Initialize(Guarded([this](const engine::AdsInitializationStatus* status) {
        _isInitializing = false;
        // A null status means failure. Both flags are then false, which lets Update resume its
        // countdown to the next attempt.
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
    // StartSdk returns early when this flag is set. It also returns while an attempt is under way,
    // so a retry cannot start a second one beside it.
    _isInitialized = false;
    StartSdk();
}

// Gives the ads canvas the same units as the SDK's banners: at 320 dots per inch the scale is 2,
// so a rectangle 50 units high covers 100 pixels. The scale is remembered even when no scaler is
// found, which keeps LateUpdate from searching again every frame.
void AdController::UpdateAdCanvasScalar() {
    engine::CanvasScaler* scaler = sceneObject()->GetComponentInChildren<engine::CanvasScaler>(true);
    _placement.SetCanvasScaler(scaler);
    engine::AdsSdk* sdk = engine::AdsSdk::Current();
    // The SDK's device scale is the screen's density (dots per inch / 160), as it sizes its banners.
    _appliedCanvasScale = sdk ? sdk->DeviceScale() : 1.0f;
    if (scaler) scaler->SetScaleFactor(_appliedCanvasScale);
}

// The under-age-of-consent tag is set for every player, whatever the age range. Only the youngest
// range adds the child-directed tag and the G rating; any other value gets T and leaves that tag
// at its default.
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

// Runs ahead of each banner, interstitial and rewarded load, so a load uses the age range the feed
// reports at that moment.
void AdController::ApplyRequestConfiguration() {
    if (engine::AdsSdk* sdk = engine::AdsSdk::Current())
        sdk->SetRequestConfiguration(RequestConfigurationFor(_feed.AgeRange()));
}

// Only an iPhone takes the iOS id. Every other platform, desktops included, takes the Android one,
// and the two functions below choose the same way.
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
// Prepares one ad of each enabled kind without showing it. HideBanner goes through HideAllAds, so
// it also takes down a custom page or placeholder that is already up.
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
    _bannerView = sdk->CreateBannerView(BannerId(), engine::AdsSize::Banner(), _placement.AdPosition());
    ApplyRequestConfiguration();
    _bannerView->LoadAd({});
    // Counters the show-on-load described above, so that the banner waits for DisplayBanner to
    // call Show.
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
            // Replaced only by a successful load. After a failed one the earlier ad stays here,
            // and CanShowAd decides whether it is still usable.
            _interstitialAd = ad;
            // The handlers are stored inside the ad, so they must not capture `ad` itself: that
            // shared pointer would form a cycle and the ad would never be freed. An interstitial
            // serves a single show, hence the new request on closing.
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
            // While the game-over screen is active the sound is left as StopAudio put it. On any
            // other screen, or with no activeUI link, it comes back.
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
    // This switch governs every banner DisplayBanner can show, the feed's page and the placeholder
    // included, not just the SDK's.
    if (!_admobBannerAd) {
        Debug::LogError("AdController Error - Must enable admob banner ad.");
        return;
    }
    if (!CheckInternetAvailability()) {
        _placement.ShowPlaceholderBanner();
        return;
    }
    _placement.HidePlaceholderBanner();
    // LateUpdate notices a dropped page only while it is displayed. This catches one that was lost
    // while hidden, before an empty rectangle is shown.
    if (_customAdInitialized && !_placement.CustomPageHeld()) ForgetLostPage();
    if (_customAdInitialized) {
        _placement.ShowCustomBanner();
        return;
    }
    // Needs both the feed's "admob" reply and a banner view from RequestBanner; with either one
    // absent the placeholder fills the slot.
    if (_displayAdmobBannerAd && _bannerView) {
        _bannerView->Show();
        return;
    }
    _placement.ShowPlaceholderBanner();
}

void AdController::HideBanner() {
    if (!_admobBannerAd) return;
    HideAllAds();
}

void AdController::HideAllAds() {
    _placement.HidePlaceholderBanner();
    // Also when the page was switched off while it showed, so it never stays up.
    if (_customAdInitialized || _placement.CustomAdDisplaying()) _placement.HideCustomBanner();
    if (_bannerView && _admobBannerAd) _bannerView->Hide();
}

void AdController::DisplayInterstitial() {
    if (!_admobInterstitialAd) {
        Debug::LogError("AdController Error - Must enable admob interstitial ad.");
        return;
    }
    // With a spacing of 60 s, a call at 0 s passes and starts the wait, one at 30 s returns here,
    // and one at 61 s passes again. The wait runs from the attempt, whether or not an ad was ready
    // to show.
    if (!_interstitialReady) return;
    StartRoutine(InterstitialSpacing());
    if (_interstitialAd && CheckInternetAvailability() && _interstitialAd->CanShowAd()) {
        // Silenced only once the ad is known to be showable, because the sound is restored by that
        // ad's closed and failed handlers. Without a show neither would run, and the game would
        // stay mute.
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
    // Tested before the ad itself, so an offline player is told about the connection and not about
    // a missing ad.
    if (!CheckInternetAvailability()) {
        if (_links.failedInternetConnection) _links.failedInternetConnection();
        return;
    }
    if (!IsRewardBasedVideoAdLoaded()) {
        if (_links.failedToLoadRewardBasedVideoAd) _links.failedToLoadRewardBasedVideoAd();
        return;
    }
    StopAudio();
    // The reward reported by the SDK is ignored; PayReward pays the amount configured in this
    // controller. It runs when the SDK grants the reward, separately from the closed handler that
    // reloads the ad.
    _rewardBasedVideoAd->Show(Guarded([this](const engine::AdsReward&) { StartRoutine(PayReward()); }));
}

engine::Routine AdController::PayReward() {
    co_await engine::WaitForSeconds(_rewardDelaySeconds);
    // Looked up after the wait, since the controller may have gone in the meantime; without one,
    // no coins are paid.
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
    // Replaces an ad that was loaded but can no longer be shown, such as an expired one. An ad
    // that is still showable is kept.
    if (_admobInterstitialAd && _interstitialAd && !_interstitialAd->CanShowAd()) RequestInterstitial();
    if (_admobRewardBasedVideoAd && _rewardBasedVideoAd && !_rewardBasedVideoAd->CanShowAd())
        RequestRewardBasedVideo();
}

// ---- banners on the ads canvas
// ------------------------------------------------------------------------------

// ---- the custom banner feed
// ---------------------------------------------------------------------------------

engine::Routine AdController::RequestFeed() {
    // The reply is taken only once the request has finished; an empty one reaches HandleFeedReply
    // as nullopt and turns the custom banner off.
    co_await _feed.Request();
    HandleFeedReply(_feed.TakeReply());
}

void AdController::HandleFeedReply(const std::optional<CustomAdData>& data) {
    if (!data) {
        _customAdInitialized = false;
        return;
    }
    const std::string& action = data->Action;
    // These three actions are treated alike: each brings a page in Body to put in the web view.
    // "admob" brings none and opens the slot to the SDK's banner, and an unknown action leaves the
    // custom banner off.
    if (action == "normal" || action == "backfill" || action == "error") {
        engine::WebView* web = _placement.CustomBannerAdvertisementWebView();
        if (data->Body.empty() || !web) {
            _customAdInitialized = false;
            return;
        }
        if (!web->LoadHTMLString(data->Body, "")) {
            // The web view said why; the placeholder banner stands in.
            Debug::Log("The banner feed's page was refused; showing the placeholder banner.");
            _customAdInitialized = false;
            return;
        }
        _placement.PreparePage();
        _customAdInitialized = true;
        // Has to come after the flag is set, because it may clear it again for this player; run
        // earlier, its answer would be overwritten.
        CustomBannerPrivacyCheck();
    } else if (action == "admob") {
        _displayAdmobBannerAd = true;
    } else {
        _customAdInitialized = false;
    }
}

void AdController::CustomBannerPrivacyCheck() {
    if (!_feed.UnderAgeOrPrivate()) return;
    // Keeps DisplayBanner from choosing the page from now on; a page already on screen is dealt
    // with separately below.
    _customAdInitialized = false;
    // Never leave the page up for a player it must not reach.
    if (_placement.CustomAdDisplaying()) _placement.HideCustomBanner();
}

bool AdController::CheckInternetAvailability() const {
    const GameController* game = GameController::Instance();
    // Having no game controller counts as being offline, so banners fall back to the placeholder
    // and no interstitial or rewarded ad is shown.
    return game && game->CheckInternetAvailability();
}

void AdController::StopAudio() {
    if (_links.stopAudio) _links.stopAudio();
}

void AdController::SetAudioToNormalValue() {
    if (_links.setAudioToNormalValue) _links.setAudioToNormalValue();
}

}  // namespace floe
