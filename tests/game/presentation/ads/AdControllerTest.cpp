/*
 * Runs the ad controller against a local feed server and the desktop ads layer, and checks which
 * ad appears, when, and with what side effects. Start is the common path: it sets the feed's
 * reply, builds the controller, waits for the feed and lets the SDK start; a test then calls
 * SetupAdmob if it needs mediation ads. Simulated time moves with RunFor and Tick, so loads,
 * retries and rewards happen at known moments. Tests with several cases destroy the controller
 * between them where each case needs its own. Those that need a real network are skipped, or
 * shortened, when the machine has none.
 */
#include "engine/ads/DesktopAds.h"
#include "engine/ads/DesktopAdsBannerView.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/web/WebView.h"
#include "tests/game/presentation/ads/AdsFixture.h"

namespace floe::test {
namespace {

using engine::AdsMaxAdContentRating;
using engine::AdsTag;

// Builds the controller in a chosen state and reduces the three things that can fill the banner's
// place (custom page, mediation banner, placeholder) to one yes or no each.
class AdControllerTest : public AdsFixture {
  protected:
    // Builds the ads with the feed answering `reply` (or failing) and the SDK started.
    void Start(const char* reply = nullptr) { Start(reply, Def()); }
    // The order matters: the feed must be answering before the controller is built, since building
    // it starts the request. Any feed address already in `def` is replaced by the local server's.
    // A null reply becomes status 500, which stands for a feed that failed.
    void Start(const char* reply, AdvertisingDef def) {
        if (reply)
            ServeFeed(200, reply);
        else
            ServeFeed(500, "");
        def.controller.feedBaseURL = FeedUrl();
        Build(def);
        WaitForFeed();
        RunFor(0.2f);  // the SDK's start-up
    }
    // Presses the full-screen ad's close button.
    void CloseFullScreenAd() {
        // The overlay works out its button from the view size, so the click follows the layout
        // instead of relying on a fixed position.
        auto& overlay = _desktop->overlay();
        Click(overlay.CloseButtonRect({static_cast<float>(kWidth), static_cast<float>(kHeight)}).center());
    }
    bool PlaceholderShown() const { return _ads->NoWifiBannerAdvertisementGameObject()->activeSelf(); }
    // True only if the controller's flag, the web view and the banner object all agree. A false
    // answer may come from any one of them, so tests that care which one also check it directly.
    bool CustomShown() const {
        return _ads->CustomAdDisplaying() && _ads->CustomBannerAdvertisementWebView()->shown() &&
               _ads->CustomBannerAdvertisementWebView()->enabled() &&
               _ads->CustomBannerAdvertisementGameObject()->activeSelf();
    }
    // Before SetupAdmob there is no banner view. The cast of a null pointer is null, so this
    // answers false then, too.
    bool MediationShown() const {
        auto* banner = dynamic_cast<engine::DesktopAdsBannerView*>(_ads->BannerView());
        return banner && banner->visible();
    }

    // The two replies the tests give the feed: a page of its own to show, or leave for the
    // mediation banner with no page.
    static constexpr const char* kPage =
        R"({"action":"normal","body":"<body style='background:#FFC857'>ad</body>"})";
    static constexpr const char* kAdmob = R"({"action":"admob","body":""})";
};

TEST_F(AdControllerTest, EveryRequestCarriesTheConfigurationOfThePlayersAgeRange) {
    struct Case {
        AgeRangeType age;
        AdsMaxAdContentRating rating;
        AdsTag childDirected;
    };
    // Only players under 13 get child-directed treatment and rating G; everyone is under age of consent.
    const Case cases[] = {
        {AgeRangeType::None, AdsMaxAdContentRating::T, AdsTag::Unspecified},
        {AgeRangeType::YoungerThanThirteen, AdsMaxAdContentRating::G, AdsTag::True},
        {AgeRangeType::ThirteenToSeventeen, AdsMaxAdContentRating::T, AdsTag::Unspecified},
        {AgeRangeType::EighteenAndOlder, AdsMaxAdContentRating::T, AdsTag::Unspecified},
    };
    Start();
    // One controller serves all the cases, and SetupAdmob is called again for each, so the
    // configuration has to be worked out afresh from the current age range.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.age));
        _ageRange = c.age;
        // The counter runs on through the cases, so the difference is compared: each setup must
        // send the configuration three times, once for each kind of ad.
        int before = _desktop->requestConfigurationCount();
        _ads->SetupAdmob();
        EXPECT_EQ(_desktop->requestConfigurationCount() - before, 3) << "banner, interstitial and rewarded";
        engine::AdsRequestConfiguration got = _desktop->requestConfiguration();
        EXPECT_EQ(got.maxAdContentRating, c.rating);
        EXPECT_EQ(got.tagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(got.tagForUnderAgeOfConsent, AdsTag::True);
    }
    EXPECT_TRUE(_desktop->raiseAdEventsOnMainThread());
}

// The page is kept from players under 18 and from players who keep their personal data, whenever
// the age range becomes known.
TEST_F(AdControllerTest, TheCustomBannerIsOnlyForAdultsWhoShareTheirData) {
    // `page` is whether the custom page may be kept once the feed has answered. An unknown age
    // lets it in for now, but keeping personal data shuts it out whatever the age.
    struct Case {
        AgeRangeType age;
        bool keepsPersonalData;
        bool page;
    };
    const Case cases[] = {
        {AgeRangeType::None, false, true},  // not asked yet: loaded, and checked again once answered
        {AgeRangeType::EighteenAndOlder, false, true},
        {AgeRangeType::ThirteenToSeventeen, false, false},
        {AgeRangeType::YoungerThanThirteen, false, false},
        {AgeRangeType::EighteenAndOlder, true, false},
        {AgeRangeType::None, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.age) << (c.keepsPersonalData ? " private" : ""));
        // Both answers are set before Start, because they have to be in place when the feed's page
        // arrives.
        _ageRange = c.age;
        _save->SaveGameData().CCPAComplianceEnabled = c.keepsPersonalData;
        Start(kPage);
        EXPECT_EQ(_ads->CustomAdInitialized(), c.page);
        // The old controller is removed and a frame run before the next case builds another, so
        // that two never answer at once.
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }

    // Answered after the page arrived: a 13-17 year old loses it, even while it shows.
    _ageRange = AgeRangeType::None;
    // The last case left this flag on, and that alone would keep the page out, so the part below
    // would have nothing to take away.
    _save->SaveGameData().CCPAComplianceEnabled = false;
    Start(kPage);
    ASSERT_TRUE(_ads->CustomAdInitialized());
    // Showing the page needs a network, but taking it away does not. Without one the display step
    // is left out and the privacy check is still tested.
    if (Online()) {
        _ads->DisplayBanner();
        EXPECT_TRUE(CustomShown());
    }
    _ageRange = AgeRangeType::ThirteenToSeventeen;
    // The check has to clear everything at once: the page counts as not initialized, not
    // displayed, and the web view is hidden, all before another frame runs.
    _ads->CustomBannerPrivacyCheck();
    EXPECT_FALSE(_ads->CustomAdInitialized());
    EXPECT_FALSE(_ads->CustomAdDisplaying());
    EXPECT_FALSE(_ads->CustomBannerAdvertisementWebView()->shown());
}

TEST_F(AdControllerTest, DisplayBannerPicksTheCustomPageThenTheMediationBannerThenThePlaceholder) {
    if (!Online()) GTEST_SKIP() << "this machine reports no network; the online choices cannot be made";
    struct Case {
        const char* name;
        const char* reply;
        bool setupAdmob;  // the banner view exists
        bool offline;
        bool custom, mediation, placeholder;
    };
    // The order of choice: being offline leads to the placeholder whatever the feed said. Online,
    // a page wins, then the mediation banner if the feed allowed it and its view exists, and the
    // placeholder takes whatever is left.
    const Case cases[] = {
        {"a page", kPage, true, false, true, false, false},
        {"a page, offline", kPage, true, true, false, false, true},
        {"admob allowed", kAdmob, true, false, false, true, false},
        {"admob allowed, offline", kAdmob, true, true, false, false, true},
        {"admob allowed, no banner view", kAdmob, false, false, false, false, true},
        {"neither", nullptr, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.reply);
        if (c.setupAdmob) _ads->SetupAdmob();
        RunFor(0.2f);  // the banner loads (hidden)
        // The mediation banner loads hidden. It must not appear before DisplayBanner has made its
        // choice.
        EXPECT_FALSE(MediationShown());
        // The network goes after the feed and the banner have loaded, so the offline cases hold
        // usable content and still have to end at the placeholder. The choice is made when the
        // banner is displayed, not when it is loaded.
        engine::Application::SetForceOffline(c.offline);
        _ads->DisplayBanner();
        Tick();
        EXPECT_EQ(CustomShown(), c.custom);
        EXPECT_EQ(MediationShown(), c.mediation);
        EXPECT_EQ(PlaceholderShown(), c.placeholder);

        _ads->HideBanner();
        Tick();
        EXPECT_FALSE(CustomShown());
        EXPECT_FALSE(_ads->CustomBannerAdvertisementGameObject()->activeSelf());
        EXPECT_FALSE(MediationShown());
        EXPECT_FALSE(PlaceholderShown());
        // The flag is static and outlives the controller, so it is cleared before the next case.
        engine::Application::SetForceOffline(false);
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

// The web view lets go of the feed's page when a re-layout runs too long, or when it refuses a later
// page; the banner's rectangle never stands empty for it: the placeholder takes it, whether the page
// went before the banner was displayed or while it showed.
TEST_F(AdControllerTest, AFeedPageTheWebViewNoLongerHoldsGivesWayToThePlaceholder) {
    if (!Online()) GTEST_SKIP() << "this machine reports no network; the custom banner cannot show";
    // 2000 open tags put each element inside the one before. It is the depth, not the length, that
    // makes the web view refuse this page.
    std::string tooDeep;
    for (int i = 0; i < 2000; ++i)
        tooDeep += "<div>";
    for (bool whileShown : {false, true}) {
        SCOPED_TRACE(whileShown ? "lost while it showed" : "lost before it was displayed");
        Start(kPage);
        ASSERT_TRUE(_ads->CustomAdInitialized());
        engine::WebView* web = _ads->CustomBannerAdvertisementWebView();
        if (whileShown) {
            _ads->DisplayBanner();
            Tick();
            ASSERT_TRUE(CustomShown());
            ASSERT_FALSE(PlaceholderShown());
        }
        // The refused load also drops the feed's page that was there before, which is the state
        // this test is after: a controller that was given a page and a web view that holds none.
        ASSERT_FALSE(web->LoadHTMLString(tooDeep, "")) << "past the nesting bound";
        ASSERT_FALSE(web->hasPage());
        // No frame runs between the call and the checks, so DisplayBanner has to ask the web view
        // itself and cannot wait for a later frame to correct the choice.
        if (!whileShown) {
            _ads->DisplayBanner();
            EXPECT_FALSE(_ads->CustomAdDisplaying()) << "not even for one frame";
            EXPECT_TRUE(PlaceholderShown());
        }
        // In the case where the page was showing, nobody calls the controller after the loss. It
        // has to notice during this frame and swap in the placeholder.
        Tick();
        EXPECT_FALSE(CustomShown());
        EXPECT_FALSE(_ads->CustomBannerAdvertisementGameObject()->activeSelf());
        EXPECT_TRUE(PlaceholderShown());
        // The feed's earlier success must not bring the empty web view back on a second call.
        _ads->DisplayBanner();
        Tick();
        EXPECT_FALSE(CustomShown()) << "displayed again without a page";
        EXPECT_TRUE(PlaceholderShown());
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

TEST_F(AdControllerTest, BannersAnchorToTheChosenEdgeAtTheScreensDensity) {
    struct Case {
        AdController::CustomAdPosition position;
        engine::Vector2 anchor;
        float frameY;  // bottom of the web view's frame, game-view pixels
    };
    // 270 px wide: 0.75 px per dp, so the 320 x 50 banner covers 240 x 37.5 px.
    const Case cases[] = {{AdController::CustomAdPosition::Bottom, {0.5f, 0}, 0},
                          {AdController::CustomAdPosition::Top, {0.5f, 1}, kHeight - 37.5f}};
    for (const Case& c : cases) {
        AdvertisingDef def = Def();
        def.controller.customAdPosition = c.position;
        Start(kPage, def);
        EXPECT_EQ(static_cast<int>(_ads->AdPosition()), static_cast<int>(c.position));
        // The placeholder follows the same edge as the custom banner. With the pivot equal to the
        // anchor, the banner's own edge lies on the screen's edge and all of it stays inside.
        for (engine::SceneObject* o :
             {_ads->CustomBannerAdvertisementGameObject(), _ads->NoWifiBannerAdvertisementGameObject()}) {
            EXPECT_EQ(o->rectTransform()->anchorMin(), c.anchor);
            EXPECT_EQ(o->rectTransform()->pivot(), c.anchor);
        }
        EXPECT_FLOAT_EQ(_ads->AdvertismentCanvasScaler()->scaleFactor(), 0.75f);
        Tick(2);
        engine::Rect frame = _ads->CustomBannerAdvertisementWebView()->frame();
        EXPECT_FLOAT_EQ(frame.width, 240);
        EXPECT_FLOAT_EQ(frame.height, 37.5f);
        // Centred: (270 - 240) / 2 = 15 px on either side.
        EXPECT_FLOAT_EQ(frame.x, 15);
        EXPECT_FLOAT_EQ(frame.y, c.frameY);
        EXPECT_FLOAT_EQ(_ads->CustomBannerAdvertisementWebView()->pageScale(), 0.75f);
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

// The game-over screen pauses the game and shows an interstitial: the 120 s spacing is scaled time,
// so it does not run out while the game stays paused.
TEST_F(AdControllerTest, InterstitialsAreSpacedByScaledTime) {
    if (!Online()) GTEST_SKIP() << "interstitials show only with internet";
    Start();
    _ads->SetupAdmob();
    RunFor(0.2f);
    ASSERT_TRUE(_ads->InterstitialAd() && _ads->InterstitialAd()->CanShowAd());

    // Paused before the first ad, as on the game-over screen. Opening, closing and loading the
    // next ad must all work while scaled time stands still.
    engine::Time::SetTimeScale(0);
    _ads->DisplayInterstitial();
    Tick();
    EXPECT_TRUE(_desktop->overlay().isOpen());
    EXPECT_EQ(_audio, std::vector<std::string>{"stop"});
    RunFor(1.1f);
    CloseFullScreenAd();
    EXPECT_FALSE(_desktop->overlay().isOpen());
    EXPECT_EQ(_audio, (std::vector<std::string>{"stop", "normal"})) << "restored after the close";
    RunFor(0.3f);  // a fresh interstitial loads
    // The next ad is ready, so the spacing is what holds back the attempts that follow.
    ASSERT_TRUE(_ads->InterstitialAd()->CanShowAd());

    // 200 s pass with the time scale at 0, which adds nothing to the spacing, though it is longer
    // than the 120 s asked for.
    RunFor(200, 0.5f);
    _ads->DisplayInterstitial();
    Tick();
    EXPECT_FALSE(_desktop->overlay().isOpen()) << "paused: the spacing has not run";
    EXPECT_FALSE(_ads->InterstitialReady());

    engine::Time::SetTimeScale(1);
    RunFor(60, 0.5f);
    _ads->DisplayInterstitial();
    Tick();
    EXPECT_FALSE(_desktop->overlay().isOpen()) << "60 s after the first";
    // 60 + 60.5 = 120.5 s of scaled time since the first ad, half a second over the limit. The
    // refused attempts in between must not have restarted the count, or just 60.5 s would have
    // passed.
    RunFor(60.5f, 0.5f);
    EXPECT_TRUE(_ads->InterstitialReady());
    _ads->DisplayInterstitial();
    Tick();
    EXPECT_TRUE(_desktop->overlay().isOpen()) << "120 s after the first";
}

// Needs no network and so is not skipped: offline is forced. The attempt shows nothing and leaves
// the audio alone, yet uses up the turn.
TEST_F(AdControllerTest, AnInterstitialWithoutInternetStillStartsTheSpacing) {
    Start();
    _ads->SetupAdmob();
    RunFor(0.2f);
    engine::Application::SetForceOffline(true);
    _ads->DisplayInterstitial();
    Tick();
    EXPECT_FALSE(_desktop->overlay().isOpen());
    EXPECT_FALSE(_ads->InterstitialReady());
    EXPECT_TRUE(_audio.empty());
    RunFor(120.5f, 0.5f);
    // Offline is still forced here, so InterstitialReady speaks for the spacing and not for
    // whether an ad could be shown.
    EXPECT_TRUE(_ads->InterstitialReady());
}

TEST_F(AdControllerTest, ARewardedVideoPaysItsCoinsHalfASecondAfterItIsWatched) {
    if (!Online()) GTEST_SKIP() << "rewarded videos show only with internet";
    // `watchSeconds` is when the close button is pressed. Past 1 s the video has been seen to the
    // end and pays; 0.5 s pays nothing.
    struct Case {
        float watchSeconds;
        UIType screen;  // on top when the video closes
        int coins;
        std::vector<std::string> audio;
    };
    const Case cases[] = {
        {1.1f, UIType::MainMenu, 25, {"stop", "normal"}},
        {0.5f, UIType::MainMenu, 0, {"stop", "normal"}},  // closed early: nothing
        {1.1f, UIType::GameOver, 25, {"stop"}},           // the game-over screen keeps it silent
    };
    Start();
    ASSERT_EQ(_ads->AdmobRewardBasedVideoRewardAmount(), 25) << "the game controller's reward rule";
    _ads->SetupAdmob();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watchSeconds);
        // Gives the ad time to load, the first one as well as the replacement for the one the
        // previous case used up.
        RunFor(0.2f);
        ASSERT_TRUE(_ads->IsRewardBasedVideoAdLoaded());
        _audio.clear();
        // Set before the video closes, because the screen on top at that moment decides whether
        // the music returns.
        _activeUI = c.screen;
        // Coins add up in the save from case to case, so the gain is compared and not the total.
        int before = _save->SaveGameData().Coin;
        _ads->DisplayRewardBasedVideo();
        RunFor(c.watchSeconds);
        CloseFullScreenAd();
        ASSERT_FALSE(_desktop->overlay().isOpen());
        // The video ends at 1 s: the coins come at 1.5 s.
        RunFor(0.2f);
        EXPECT_EQ(_save->SaveGameData().Coin, before) << "not before half a second";
        // For a video closed at 1.1 s, the check above falls at about 1.3 s, before the 1.5 s
        // mark, and this run goes on to about 1.7 s, past it.
        RunFor(0.4f);
        EXPECT_EQ(_save->SaveGameData().Coin - before, c.coins);
        EXPECT_EQ(_audio, c.audio);
    }
    EXPECT_TRUE(_dialogs.empty());
}

TEST_F(AdControllerTest, RewardedVideosThatCannotShowOpenTheInfoDialogs) {
    AdvertisingDef def = Def();
    // The load comes back with no ad, so an attempt made online finds nothing to show.
    def.desktopAds.loadResult = engine::DesktopAds::LoadResult::NoFill;
    Start(nullptr, def);
    _ads->SetupAdmob();
    RunFor(0.2f);
    engine::Application::SetForceOffline(true);
    _ads->DisplayRewardBasedVideo();
    // Lifted so that the second attempt gets past the network check and reaches the missing ad,
    // which has a dialog of its own. On a machine without a network that attempt is left out, and
    // one dialog is expected.
    engine::Application::SetForceOffline(false);
    if (Online()) _ads->DisplayRewardBasedVideo();
    std::vector<std::string> expected = {"FailedInternetConnection"};
    if (Online()) expected.push_back("FailedToLoadRewardBasedVideoAd");
    EXPECT_EQ(_dialogs, expected);
    // Neither attempt got as far as showing an ad, so the audio must not have been silenced.
    EXPECT_TRUE(_audio.empty());
    EXPECT_TRUE(Logged("Rewarded ad failed to load."));
    EXPECT_TRUE(Logged("Interstitial ad failed to load."));
}

// A show that fails after the audio was silenced must not leave the game mute, and a fresh ad loads.
TEST_F(AdControllerTest, AFailedShowRestoresTheAudioAndLoadsAFreshAd) {
    if (!Online()) GTEST_SKIP() << "full-screen ads show only with internet";
    AdvertisingDef def = Def();
    // Loading still works and showing is what fails, so the controller gets as far as stopping the
    // audio.
    def.desktopAds.showFails = true;
    Start(nullptr, def);
    _ads->SetupAdmob();
    RunFor(0.2f);
    // Read after the first loads are done, so that the one extra load counted below is the
    // replacement for the ad that failed.
    int interstitialLoads = _desktop->interstitialLoadsRequested();
    _ads->DisplayInterstitial();
    Tick();
    EXPECT_EQ(_audio, (std::vector<std::string>{"stop", "normal"}));
    EXPECT_EQ(_desktop->interstitialLoadsRequested(), interstitialLoads + 1);
    _audio.clear();
    int rewardedLoads = _desktop->rewardedLoadsRequested();
    _ads->DisplayRewardBasedVideo();
    Tick();
    EXPECT_EQ(_audio, (std::vector<std::string>{"stop", "normal"}));
    EXPECT_EQ(_desktop->rewardedLoadsRequested(), rewardedLoads + 1);
}

TEST_F(AdControllerTest, LoadsAreLoggedAndFailedKindsAreNotRequestedAgain) {
    struct Case {
        engine::DesktopAds::LoadResult result;
        std::vector<std::string> messages;
    };
    const std::string why = "The desktop ads layer was set to fail every load (adsLoadResult \"fail\").";
    // A failure comes with an error text, which is added to the message. No fill has no error, so
    // its message stops short.
    const Case cases[] = {
        {engine::DesktopAds::LoadResult::Ok, {"Interstitial ad loaded.", "Rewarded ad loaded."}},
        {engine::DesktopAds::LoadResult::Fail,
         {"Interstitial ad failed to load with error: " + why,
          "Rewarded ad failed to load with error: " + why}},
        {engine::DesktopAds::LoadResult::NoFill,
         {"Interstitial ad failed to load.", "Rewarded ad failed to load."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        AdvertisingDef def = Def();
        def.desktopAds.loadResult = c.result;
        Start(nullptr, def);
        _ads->SetupAdmob();
        RunFor(0.2f);
        for (const std::string& m : c.messages)
            EXPECT_TRUE(Logged(m)) << m;
        // Both kinds are summed, since the check that follows must not ask for either. Loaded ads
        // need no renewal, and a failed load left no ad object behind to renew.
        int loads = _desktop->interstitialLoadsRequested() + _desktop->rewardedLoadsRequested();
        _ads->CheckInternetConnectionAndRequest();
        EXPECT_EQ(_desktop->interstitialLoadsRequested() + _desktop->rewardedLoadsRequested(), loads)
            << "loaded ads are ready and failed kinds have no ad to renew";
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

TEST_F(AdControllerTest, DisabledAdKindsReportAnError) {
    AdvertisingDef def = Def();
    def.controller.admobBannerAd = false;
    def.controller.admobInterstitialAd = false;
    def.controller.admobRewardBasedVideoAd = false;
    Start(nullptr, def);
    _ads->SetupAdmob();
    // A disabled kind is stopped at setup already: nothing is requested, and it does not wait for
    // the first display.
    EXPECT_EQ(_desktop->interstitialLoadsRequested() + _desktop->rewardedLoadsRequested(), 0);
    _ads->DisplayBanner();
    _ads->DisplayInterstitial();
    _ads->DisplayRewardBasedVideo();
    _ads->HideBanner();  // no message
    for (const char* m : {"AdController Error - Must enable admob banner ad.",
                          "AdController Error - Must enable admob interstitial ad.",
                          "AdController Error - Must enable admob reward based video ad."})
        EXPECT_TRUE(Logged(std::string(m))) << m;
    // The feed failed in this test, which would normally lead to the placeholder. With the banner
    // kind disabled, DisplayBanner stops at the error and shows nothing.
    EXPECT_FALSE(PlaceholderShown());
}

// A failed start-up is retried every second of scaled time, so not while the game is paused.
TEST_F(AdControllerTest, AFailedStartUpIsRetriedOnScaledTime) {
    AdvertisingDef def = Def();
    def.desktopAds.initializationFails = true;
    Start(nullptr, def);
    // Counts whole messages that match exactly, so each failed start-up adds one. The first
    // failure falls within the 0.2 s that Start runs.
    auto failures = [this] {
        auto m = LogMessages();
        return std::count(m.begin(), m.end(), "Google Mobile Ads initialization failed.");
    };
    EXPECT_EQ(failures(), 1);
    EXPECT_FALSE(_ads->IsInitialized());
    engine::Time::SetTimeScale(0);
    RunFor(3);
    EXPECT_EQ(failures(), 1) << "no retry while paused";
    engine::Time::SetTimeScale(1);
    // A retry comes after at most 1 s and fails 0.1 s later, so 1.15 s holds one complete retry
    // and ends before a second.
    RunFor(1.15f);  // a retry within the second, failing 0.1 s later
    EXPECT_EQ(failures(), 2);
    EXPECT_FALSE(_ads->IsInitialized());
}

TEST_F(AdControllerTest, ThePlaceholderBannersButtonOpensThePlaceholderPage) {
    // The click has to reach a button on the canvas, so this test adds the event system that
    // passes clicks on to the UI.
    engine::SceneObject::Create("Event System")->AddComponent<engine::EventSystem>();
    Start();
    engine::Application::SetForceOffline(true);
    _ads->DisplayBanner();
    Tick(2);
    ASSERT_TRUE(PlaceholderShown());
    // Puts a known value in the record of the last opened page, so that one left by an earlier
    // test cannot pass for the click's result.
    engine::Application::OpenURL("https://sentinel.invalid/");
    Click({135, 15});  // the bottom banner: 240 x 37.5 px, centred
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://floefight.invalid/offline");
}

TEST_F(AdControllerTest, APlaceholderPageOverPlainHttpIsNotOpened) {
    engine::SceneObject::Create("Event System")->AddComponent<engine::EventSystem>();
    AdvertisingDef def = Def();
    // Differs from the accepted page in its scheme alone, so the scheme is what must stop it.
    def.controller.noWifiBannerURL = "http://floefight.invalid/offline";
    Start(nullptr, def);
    engine::Application::SetForceOffline(true);
    _ads->DisplayBanner();
    Tick(2);
    ASSERT_TRUE(PlaceholderShown());
    engine::Application::OpenURL("https://sentinel.invalid/");
    Click({135, 15});
    // The marker is still the last page opened, so the click opened nothing. The text after the
    // check is printed on failure and describes that case.
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://sentinel.invalid/") << "a cleartext page opened";
}

// A designer looking at the banner must tell a failed feed (no internet) from the house ad shown for an
// "admob" reply: the two pictures are different art.
TEST_F(AdControllerTest, ThePlaceholderHasArtOfItsOwnNotTheHouseBanners) {
    Start();
    auto* image = _ads->NoWifiBannerAdvertisementGameObject()->GetComponent<engine::Image>();
    ASSERT_TRUE(image && image->sprite());
    // Compared both with the path as configured and with the path a loaded sprite reports, so the
    // test still holds if loading changes the form of a path.
    EXPECT_NE(image->sprite()->path(), engine::DesktopAds::Def{}.bannerArt);
    EXPECT_NE(image->sprite()->path(), engine::Sprite::Load(engine::DesktopAds::Def{}.bannerArt)->path());
}

}  // namespace
}  // namespace floe::test
