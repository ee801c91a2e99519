#include "engine/ads/DesktopAds.h"

#include <algorithm>

#include "engine/ads/DesktopAdsBannerView.h"
#include "engine/ads/DesktopAdsInterstitialAd.h"
#include "engine/ads/DesktopAdsRewardedAd.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
constexpr const char* kDomain = "com.floefight.desktopads";
// The ad networks' own codes for these cases.
constexpr int kInternalError = 0;
constexpr int kNoFill = 3;
constexpr int kAlreadyUsed = 1;
constexpr int kNotReady = 3;

std::string Describe(const AdsRequestConfiguration& c) {
    auto tag = [](AdsTag t) { return t == AdsTag::True ? "true" : t == AdsTag::False ? "false" : "unset"; };
    const char* ratings[] = {"unset", "G", "PG", "T", "MA"};
    return std::string("rating ") + ratings[static_cast<int>(c.maxAdContentRating)] + ", child-directed " +
           tag(c.tagForChildDirectedTreatment) + ", under age of consent " + tag(c.tagForUnderAgeOfConsent);
}
}  // namespace

DesktopAds::DesktopAds(const Def& def)
    : _def(def),
      _handle(std::make_shared<DesktopAds* const>(this)),
      _overlay(std::make_unique<DesktopAdsOverlay>(def.overlay)) {}

DesktopAds::~DesktopAds() {
    _handle.reset();
    _overlay->Abandon();
}

void DesktopAds::OnDestroy() {
    // Nothing more is delivered once the layer is gone; ad objects the game holds go quiet.
    _handle.reset();
    _pending.clear();
    _overlay->Abandon();
}

float DesktopAds::Now() {
    return Time::unscaledTime();
}

void DesktopAds::Schedule(float delaySeconds, std::weak_ptr<const void> guard, std::function<void()> fire) {
    _pending.push_back({Now() + std::max(0.0f, delaySeconds), std::move(guard), std::move(fire)});
}

void DesktopAds::SetRaiseAdEventsOnMainThread(bool mainThread) {
    // Events are always raised in Update; the game's wish is kept for tests to check.
    _raiseAdEventsOnMainThread = mainThread;
}

void DesktopAds::Initialize(InitializationCallback onComplete) {
    Schedule(_def.delaySeconds, _handle, [this, onComplete = std::move(onComplete)] {
        if (_def.initializationFails) {
            Log::Info("Desktop ads: initialisation failed (set by adsInitializationFails).");
            if (onComplete) onComplete(nullptr);
            return;
        }
        _initialized = true;
        AdsInitializationStatus status;
        status.adapters.push_back({"DesktopAds", AdsAdapterStatus::State::Ready, "house ads"});
        Log::Info("Desktop ads: initialised.");
        if (onComplete) onComplete(&status);
    });
}

void DesktopAds::SetRequestConfiguration(const AdsRequestConfiguration& configuration) {
    _requestConfiguration = configuration;
    ++_requestConfigurationCount;
    Log::Info("Desktop ads: request configuration " + Describe(configuration) + ".");
}

AdsError DesktopAds::LoadError() const {
    if (_def.loadResult == LoadResult::NoFill) return {kNoFill, kDomain, "No fill."};
    return {kInternalError, kDomain,
            "The desktop ads layer was set to fail every load (adsLoadResult \"fail\")."};
}

std::unique_ptr<AdsSdkBannerView> DesktopAds::CreateBannerView(const std::string& adUnitId, AdsSize size,
                                                               AdsPosition position) {
    return std::make_unique<DesktopAdsBannerView>(*this, adUnitId, size, position);
}

void DesktopAds::LoadInterstitialAd(const std::string& adUnitId, const AdsRequest& /*request*/,
                                    InterstitialLoadCallback onLoaded) {
    ++_interstitialLoads;
    Schedule(_def.delaySeconds, _handle, [this, adUnitId, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        if (_def.loadResult == LoadResult::Ok) {
            onLoaded(std::make_shared<DesktopAdsInterstitialAd>(*this, adUnitId), nullptr);
        } else if (_def.loadResult == LoadResult::NoFill) {
            onLoaded(nullptr, nullptr);
        } else {
            AdsError error = LoadError();
            onLoaded(nullptr, &error);
        }
    });
}

void DesktopAds::LoadRewardedAd(const std::string& adUnitId, const AdsRequest& /*request*/,
                                RewardedLoadCallback onLoaded) {
    ++_rewardedLoads;
    Schedule(_def.delaySeconds, _handle, [this, adUnitId, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        if (_def.loadResult == LoadResult::Ok) {
            onLoaded(std::make_shared<DesktopAdsRewardedAd>(*this, adUnitId), nullptr);
        } else if (_def.loadResult == LoadResult::NoFill) {
            onLoaded(nullptr, nullptr);
        } else {
            AdsError error = LoadError();
            onLoaded(nullptr, &error);
        }
    });
}

float DesktopAds::DeviceScale() const {
    return static_cast<float>(Screen::width()) / std::max(1.0f, _def.viewWidthDp);
}

void DesktopAds::ShowFullScreen(const std::shared_ptr<AdsSdkFullScreenAd>& ad, DesktopAdsOverlay::Kind kind,
                                bool canShow, AdsSdkRewardedAd::RewardCallback onReward) {
    std::weak_ptr<AdsSdkFullScreenAd> weak = ad;
    auto fail = [&](AdsError error) {
        Log::Info("Desktop ads: a full-screen ad failed to show: " + error.message);
        Schedule(0, weak, [weak, error] {
            if (auto a = weak.lock(); a && a->events.fullScreenContentFailed)
                a->events.fullScreenContentFailed(error);
        });
    };
    if (_def.showFails) return fail({kInternalError, kDomain, "Showing was set to fail (adsShowFails)."});
    if (!canShow) return fail({kAlreadyUsed, kDomain, "The ad has already been shown or has expired."});
    if (_overlay->isOpen()) return fail({kNotReady, kDomain, "Another full-screen ad is showing."});

    DesktopAdsOverlay::Listener listener;
    // The overlay keeps the ad alive while it shows, as the network's activity would.
    listener.clicked = [ad] {
        if (ad->events.clicked) ad->events.clicked();
    };
    listener.finished = [this, onReward = std::move(onReward)] {
        if (onReward) onReward(_def.reward);
    };
    listener.closed = [ad] {
        if (ad->events.fullScreenContentClosed) ad->events.fullScreenContentClosed();
    };
    _overlay->Open(kind, std::move(listener));
    Schedule(0, weak, [weak] {
        auto a = weak.lock();
        if (!a) return;
        if (a->events.fullScreenContentOpened) a->events.fullScreenContentOpened();
        if (a->events.impressionRecorded) a->events.impressionRecorded();
        // House ads earn nothing, but the event comes as it would from a network.
        if (a->events.paid) a->events.paid({0, "USD", AdsValue::Precision::Estimated});
    });
}

void DesktopAds::AddBanner(DesktopAdsBannerView* banner) {
    if (std::find(_banners.begin(), _banners.end(), banner) == _banners.end()) _banners.push_back(banner);
}

void DesktopAds::RemoveBanner(DesktopAdsBannerView* banner) {
    _banners.erase(std::remove(_banners.begin(), _banners.end(), banner), _banners.end());
}

void DesktopAds::Update() {
    float now = Now();
    _due.clear();
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->due <= now) {
            _due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // Work scheduled from inside these calls waits for the next frame.
    for (Pending& p : _due)
        if (!p.guard.expired() && _handle) p.fire();
    _due.clear();

    _bannerScratch = _banners;
    for (DesktopAdsBannerView* b : _bannerScratch)
        if (std::find(_banners.begin(), _banners.end(), b) != _banners.end()) b->Advance();
    _overlay->Advance(Time::unscaledDeltaTime());
}

}  // namespace engine
