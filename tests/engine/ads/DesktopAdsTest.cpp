#include <string>
#include <vector>

#include "engine/ads/DesktopAds.h"
#include "engine/ads/DesktopAdsBannerView.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/web/WebView.h"
#include "tests/support/PlatformAdsFixture.h"

namespace floe::test {
namespace {

using engine::AdsError;
using engine::AdsPosition;
using engine::AdsSdkInterstitialAd;
using engine::AdsSdkRewardedAd;
using engine::DesktopAds;
using engine::Rect;
using engine::Vector2;

class DesktopAdsTest : public PlatformAdsFixture {
  protected:
    DesktopAds* Make(DesktopAds::Def def = {}) {
        def.delaySeconds = 0.5f;
        def.overlay.seconds = 3;
        _ads = engine::SceneObject::Create("Ads")->AddComponent<DesktopAds>(def);
        return _ads;
    }
    // Loads an ad of the kind and returns it once loaded; events are recorded in `_log`.
    template <class Ad>
    std::shared_ptr<Ad> Load() {
        std::shared_ptr<Ad> loaded;
        auto take = [&](std::shared_ptr<Ad> ad, const AdsError*) { loaded = std::move(ad); };
        if constexpr (std::is_same_v<Ad, AdsSdkInterstitialAd>)
            _ads->LoadInterstitialAd("", {}, take);
        else
            _ads->LoadRewardedAd("", {}, take);
        RunFor(0.6f);
        if (loaded) Record(*loaded);
        return loaded;
    }
    void Record(engine::AdsSdkFullScreenAd& ad) {
        ad.events.fullScreenContentOpened = [this] { _log.push_back("opened"); };
        ad.events.impressionRecorded = [this] { _log.push_back("impression"); };
        ad.events.clicked = [this] { _log.push_back("clicked"); };
        ad.events.fullScreenContentClosed = [this] { _log.push_back("closed"); };
        ad.events.fullScreenContentFailed = [this](const AdsError& e) {
            _log.push_back("failed: " + e.message);
        };
    }
    Vector2 CloseButton() const {
        return _ads->overlay()
            .CloseButtonRect(
                {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())})
            .center();
    }

    DesktopAds* _ads = nullptr;
    std::vector<std::string> _log;
};

TEST_F(DesktopAdsTest, InitialisesAfterItsDelayOrFailsWhenToldTo) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "set to fail" : "succeeds");
        DesktopAds::Def def;
        def.initializationFails = fails;
        Make(def);
        int calls = 0;
        bool gotStatus = false;
        _ads->Initialize([&](const engine::AdsInitializationStatus* status) {
            ++calls;
            gotStatus = status != nullptr;
        });
        EXPECT_EQ(calls, 0) << "never from inside the call";
        RunFor(0.4f);
        EXPECT_EQ(calls, 0) << "not before the delay";
        RunFor(0.2f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(gotStatus, !fails);
        EXPECT_EQ(_ads->initialized(), !fails);
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

TEST_F(DesktopAdsTest, LoadsGiveAnAdAnErrorOrNothingAsSet) {
    struct Case {
        DesktopAds::LoadResult result;
        bool ad, error;
    };
    const Case cases[] = {{DesktopAds::LoadResult::Ok, true, false},
                          {DesktopAds::LoadResult::Fail, false, true},
                          {DesktopAds::LoadResult::NoFill, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        DesktopAds::Def def;
        def.loadResult = c.result;
        Make(def);
        int calls = 0;
        bool interstitial = false, rewarded = false;
        std::string message;
        _ads->LoadInterstitialAd("unit", {},
                                 [&](std::shared_ptr<AdsSdkInterstitialAd> ad, const AdsError* e) {
                                     ++calls;
                                     interstitial = ad != nullptr;
                                     if (e) message = e->message;
                                     EXPECT_EQ(e != nullptr, c.error);
                                 });
        _ads->LoadRewardedAd("unit", {}, [&](std::shared_ptr<AdsSdkRewardedAd> ad, const AdsError* e) {
            ++calls;
            rewarded = ad != nullptr;
            EXPECT_EQ(e != nullptr, c.error);
        });
        RunFor(0.4f);
        EXPECT_EQ(calls, 0);
        RunFor(0.2f);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(interstitial, c.ad);
        EXPECT_EQ(rewarded, c.ad);
        EXPECT_EQ(!message.empty(), c.error);
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

// The game is paused while the game-over screen shows its interstitial: everything runs on real time.
TEST_F(DesktopAdsTest, InterstitialCountsDownThenClosesOnItsButton) {
    Make();
    auto ad = Load<AdsSdkInterstitialAd>();
    ASSERT_TRUE(ad);
    engine::Time::SetTimeScale(0);
    ASSERT_TRUE(ad->CanShowAd());
    ad->Show();
    EXPECT_TRUE(_log.empty()) << "events come in a later frame";
    Tick();
    EXPECT_EQ(_log, (std::vector<std::string>{"opened", "impression"}));
    EXPECT_TRUE(_ads->overlay().isOpen());
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";

    Click(CloseButton());
    EXPECT_TRUE(_ads->overlay().isOpen()) << "no closing during the countdown";
    Click({100, 200});
    EXPECT_EQ(_log.back(), "clicked");
    RunFor(3);
    EXPECT_TRUE(_ads->overlay().closable());
    Click(CloseButton());
    EXPECT_FALSE(_ads->overlay().isOpen());
    EXPECT_EQ(_log.back(), "closed");

    ad->Show();
    Tick();
    EXPECT_EQ(_log.back().rfind("failed: ", 0), 0u) << "a second show fails";
    EXPECT_FALSE(_ads->overlay().isOpen());
    engine::Time::SetTimeScale(1);
}

TEST_F(DesktopAdsTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        float watchSeconds;
        bool rewarded;
    };
    const Case cases[] = {{1.0f, false}, {2.9f, false}, {3.1f, true}};
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watchSeconds);
        _log.clear();
        auto ad = Load<AdsSdkRewardedAd>();
        ASSERT_TRUE(ad);
        ad->Show([&](const engine::AdsReward& reward) {
            _log.push_back("reward");
            EXPECT_GT(reward.amount, 0);
        });
        RunFor(c.watchSeconds);
        Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);  // the back key closes it, as the close button would
        Tick();
        Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        Tick();
        EXPECT_FALSE(_ads->overlay().isOpen());
        std::vector<std::string> expected = {"opened", "impression"};
        if (c.rewarded) expected.push_back("reward");
        expected.push_back("closed");
        EXPECT_EQ(_log, expected);
    }
}

TEST_F(DesktopAdsTest, ShowsFailWhenToldTo) {
    DesktopAds::Def def;
    def.showFails = true;
    Make(def);
    auto ad = Load<AdsSdkRewardedAd>();
    ASSERT_TRUE(ad);
    bool rewarded = false;
    ad->Show([&](const engine::AdsReward&) { rewarded = true; });
    Tick();
    ASSERT_EQ(_log.size(), 1u);
    EXPECT_EQ(_log[0].rfind("failed: ", 0), 0u);
    EXPECT_FALSE(_ads->overlay().isOpen());
    RunFor(4);
    EXPECT_FALSE(rewarded);
}

// Like a phone's full-screen ad, the overlay has every press and key; a press that began before it
// still ends in the game, so nothing stays held.
TEST_F(DesktopAdsTest, AFullScreenAdTakesEveryPressAndKeyWhileItShows) {
    Make();
    auto ad = Load<AdsSdkInterstitialAd>();
    ASSERT_TRUE(ad);
    Mouse(SDL_MOUSEBUTTONDOWN, {20, 20});
    Tick();
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    ad->Show();
    Tick();
    Mouse(SDL_MOUSEBUTTONUP, {20, 20});
    Tick();
    EXPECT_FALSE(engine::Input::GetMouseButton(0)) << "the earlier press was released in the game";

    Mouse(SDL_MOUSEBUTTONDOWN, {135, 240});
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Tick();
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
    EXPECT_FALSE(engine::Input::GetKeyDown(SDL_SCANCODE_SPACE));
    Mouse(SDL_MOUSEBUTTONUP, {135, 240});
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Tick();

    RunFor(3);
    Click(CloseButton());
    ASSERT_FALSE(_ads->overlay().isOpen());
    Mouse(SDL_MOUSEBUTTONDOWN, {135, 240});
    Tick();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "presses are the game's again";
    Mouse(SDL_MOUSEBUTTONUP, {135, 240});
    Tick();
}

TEST_F(DesktopAdsTest, AFullScreenAdIsDrawnOverTheWebView) {
    Make();
    engine::WebView::Def def;
    def.backgroundColor = engine::Color::FromRgb(0xE5484D);
    auto* web = engine::SceneObject::Create("Web")->AddComponent<engine::WebView>(def);
    web->SetFrame({0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    web->LoadHTMLString("<body></body>", "");
    web->Show(false, engine::WebView::Edge::None, 0);
    Tick();
    SDL_Surface* before = Draw();
    EXPECT_TRUE(Near(At(before, {135, 240}), 0xE5484D));
    SDL_FreeSurface(before);

    auto ad = Load<AdsSdkInterstitialAd>();
    ASSERT_TRUE(ad);
    ad->Show();
    Tick();
    SDL_Surface* covered = Draw();
    for (Vector2 p : {Vector2{2, 2}, Vector2{135, 240}, Vector2{267, 477}})
        EXPECT_FALSE(Near(At(covered, p), 0xE5484D, 30)) << p.x << ", " << p.y;
    SDL_FreeSurface(covered);
}

TEST_F(DesktopAdsTest, TheBannerSitsAtItsPositionOnceLoadedAndNotHidden) {
    Make();
    // A 270 px wide view is a phone 360 dp wide: 0.75 px per dp, so the banner is 240 x 37.5 px.
    ASSERT_FLOAT_EQ(_ads->DeviceScale(), 0.75f);
    struct Case {
        AdsPosition position;
        Rect rect;
    };
    const Case cases[] = {
        {AdsPosition::Top, {15, 442.5f, 240, 37.5f}},    {AdsPosition::Bottom, {15, 0, 240, 37.5f}},
        {AdsPosition::TopLeft, {0, 442.5f, 240, 37.5f}}, {AdsPosition::TopRight, {30, 442.5f, 240, 37.5f}},
        {AdsPosition::BottomRight, {30, 0, 240, 37.5f}}, {AdsPosition::Center, {15, 221.25f, 240, 37.5f}},
    };
    for (const Case& c : cases) {
        auto view = _ads->CreateBannerView("", engine::AdsSize::Banner(), c.position);
        EXPECT_EQ(static_cast<engine::DesktopAdsBannerView&>(*view).ScreenRect(), c.rect)
            << static_cast<int>(c.position);
    }

    auto banner = _ads->CreateBannerView("", engine::AdsSize::Banner(), AdsPosition::Bottom);
    auto& desktop = static_cast<engine::DesktopAdsBannerView&>(*banner);
    int loaded = 0, clicked = 0;
    banner->events.loaded = [&] { ++loaded; };
    banner->events.clicked = [&] { ++clicked; };
    banner->LoadAd({});
    banner->Hide();
    RunFor(0.6f);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(desktop.visible()) << "hidden";
    Click({135, 10});
    EXPECT_EQ(clicked, 0);
    banner->Show();
    Tick();
    EXPECT_TRUE(desktop.visible());
    Mouse(SDL_MOUSEBUTTONDOWN, {135, 10});
    Tick();
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0)) << "the banner took the press";
    Mouse(SDL_MOUSEBUTTONUP, {135, 10});
    Tick();
    EXPECT_EQ(clicked, 1);
}

TEST_F(DesktopAdsTest, ABannerThatCannotLoadSaysWhy) {
    for (auto result : {DesktopAds::LoadResult::Fail, DesktopAds::LoadResult::NoFill}) {
        DesktopAds::Def def;
        def.loadResult = result;
        Make(def);
        auto banner = _ads->CreateBannerView("", engine::AdsSize::Banner(), AdsPosition::Top);
        std::string why;
        banner->events.loadFailed = [&](const AdsError& e) { why = e.message; };
        banner->LoadAd({});
        RunFor(0.6f);
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(static_cast<engine::DesktopAdsBannerView&>(*banner).visible());
        banner.reset();
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

}  // namespace
}  // namespace floe::test
