/*
 * Checks the custom banner from the query the game encrypts to the page drawn on screen. Most
 * fixture tests follow one path: choose a feed, build the ads, tick until the request is over,
 * then look at the web view, the mediation flag and the saved action. Two of them put the
 * designers' feed server in place of the scripted one, so that both ends of the cipher are tried
 * together. The plain tests at the parser and the query call CustomAdData and CustomBannerFeed
 * directly, without a scene or a server.
 */
#include <httplib.h>

#include "engine/platform/Application.h"
#include "engine/platform/Base64.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/web/WebView.h"
#include "game/presentation/ads/CustomAdData.h"
#include "game/presentation/ads/CustomBannerFeed.h"
#include "tests/game/presentation/ads/AdsFixture.h"
#include "tools/feed_server/FeedServer.h"
#include "tools/feed_server/FeedServerSettings.h"

namespace floe::test {
namespace {

using engine::WebView;

class CustomBannerFeedTest : public AdsFixture {};

// The tags are opened and never closed: Nested(2) is "<div><div>", and Nested(20000) is 100,000
// characters long.
std::string Nested(int depth) {
    std::string page;
    for (int i = 0; i < depth; ++i)
        page += "<div>";
    return page;
}

// Every kind of reply the feed may give, and what becomes of the custom banner.
TEST_F(CustomBannerFeedTest, TheReplyDecidesTheCustomBanner) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool page;          // the web view holds the page and the custom banner may show
        bool admob;         // the mediation banner is allowed
        const char* saved;  // AdAction afterwards
    };
    // A page needs status 200, a non-empty body and one of the actions normal, backfill or error,
    // spelled in lower case. Keys may be capitalised, values may not. The action is saved even
    // where no page results, as with "house" or a missing body, but not when the reply fails as a
    // whole. Only "admob" lets the mediation banner in.
    const Case cases[] = {
        {"normal", 200, R"({"action":"normal","body":"<p>Play Floe Fight</p>"})", true, false, "normal"},
        {"backfill", 200, R"({"action":"backfill","body":"<p>b</p>"})", true, false, "backfill"},
        {"error", 200, R"({"action":"error","body":"<p>e</p>"})", true, false, "error"},
        {"admob with an empty body", 200, R"({"action":"admob","body":""})", false, true, "admob"},
        {"capitalised keys", 200, R"({"Action":"normal","Body":"<p>c</p>"})", true, false, "normal"},
        {"Normal is not normal", 200, R"({"action":"Normal","body":"<p>n</p>"})", false, false, "Normal"},
        {"an empty body", 200, R"({"action":"normal","body":""})", false, false, "normal"},
        {"a missing body", 200, R"({"action":"backfill"})", false, false, "backfill"},
        {"another action", 200, R"({"action":"house","body":"<p>h</p>"})", false, false, "house"},
        {"status 500", 500, R"({"action":"normal","body":"<p>x</p>"})", false, false, ""},
        {"not JSON", 200, "<html>Service Unavailable</html>", false, false, ""},
        {"a JSON list", 200, R"(["normal"])", false, false, ""},
        // The HTML engine is never handed a page built to freeze or crash it: the placeholder stands in.
        {"20,000 nested tags", 200, R"({"action":"normal","body":")" + Nested(20000) + R"("})", false, false,
         "normal"},
        // An action no feed sends would be rewritten at every save: it is not kept.
        {"an action of 100 KB", 200, R"({"action":")" + std::string(100000, 'a') + R"(","body":"<p>x</p>"})",
         false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The save controller lives through the whole loop while the ads are built anew, so the
        // last case's action would otherwise still be there and hide a case that saves nothing.
        _save->SaveGameData().AdAction.clear();
        ServeFeed(c.status, c.body);
        Build();
        WaitForFeed();
        EXPECT_EQ(_ads->CustomAdInitialized(), c.page);
        EXPECT_EQ(_ads->CustomBannerAdvertisementWebView()->hasPage(), c.page);
        EXPECT_FALSE(_ads->CustomBannerAdvertisementWebView()->shown()) << "loaded hidden";
        EXPECT_EQ(_ads->DisplayAdmobBannerAd(), c.admob);
        EXPECT_EQ(_save->SaveGameData().AdAction, c.saved);
        // The file is read back to show that the action reached the disk and not just memory. An
        // empty string is found in any text, so those cases are left out.
        if (*c.saved) {
            EXPECT_NE(ReadFile(SaveGameController::SavePath()).find(c.saved), std::string::npos) << "saved";
        }
        EXPECT_EQ(Targets().size(), 1u) << "one request";
        // The old ads go, and a frame passes, before the next case builds its own; two sets would
        // otherwise be alive in one scene.
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

// A minor's or a private player's reply is dropped as it arrives: no page in the web view, nothing saved.
TEST_F(CustomBannerFeedTest, OnlyAnAdultOrUnansweredPlayerWithoutPrivacyTakesTheReply) {
    struct Case {
        const char* name;
        AgeRangeType age;
        bool ccpa;
        bool page;
    };
    // The server sends the same good reply in every row, so only the player's state can make the
    // difference. The last row shows that age is not enough: an adult with the privacy setting on
    // is refused as well.
    const Case cases[] = {
        {"not yet answered", AgeRangeType::None, false, true},
        {"an adult", AgeRangeType::EighteenAndOlder, false, true},
        {"under thirteen", AgeRangeType::YoungerThanThirteen, false, false},
        {"thirteen to seventeen", AgeRangeType::ThirteenToSeventeen, false, false},
        {"an adult keeping personal data", AgeRangeType::EighteenAndOlder, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _ageRange = c.age;
        _save->SaveGameData().CCPAComplianceEnabled = c.ccpa;
        _save->SaveGameData().AdAction.clear();
        ServeFeed(200, R"({"action":"normal","body":"<p>Play Floe Fight</p>"})");
        Build();
        WaitForFeed();
        EXPECT_EQ(_ads->CustomAdInitialized(), c.page);
        EXPECT_EQ(_ads->CustomBannerAdvertisementWebView()->hasPage(), c.page);
        EXPECT_EQ(_save->SaveGameData().AdAction, c.page ? "normal" : "");
        engine::SceneObject::Destroy(_ads->sceneObject());
        Tick();
    }
}

// The page is HTML; a body mentioning "body" in quotes reaches the web view as sent.
TEST(CustomAdDataTest, KeysAreMatchedAsKeysNotAsText) {
    // The key is spelled "Action", and the only lower-case "action" stands inside the body, so a
    // plain text search would pick up the wrong one. The escaped quotes must come out as bare
    // quotes.
    auto data = CustomAdData::Parse(R"({"Action":"normal","body":"<div class=\"body\">\"action\"</div>"})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Action, "normal");
    EXPECT_EQ(data->Body, R"(<div class="body">"action"</div>)");
    // An unknown key and a body of the wrong type do not make the parse fail; the action is still
    // usable.
    auto later = CustomAdData::Parse(R"({"action":"admob","Action":"normal","extra":1,"body":5})");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Action, "normal") << "the later spelling counts";
    EXPECT_EQ(later->Body, "") << "a body that is not text counts as absent";
}

TEST_F(CustomBannerFeedTest, AFeedThatCannotBeReachedLeavesNoCustomBanner) {
    // A port that was just open and is closed again refuses the connection.
    int port;
    {
        LoopbackServer closed;
        closed.Start();
        port = closed.port();
    }
    // No ServeFeed here: the settings are taken as they are and only the address is exchanged for
    // the closed port.
    AdvertisingDef def = Def();
    def.controller.feedBaseURL = "http://127.0.0.1:" + std::to_string(port) + "/adb?d={dataobject}";
    Build(def);
    WaitForFeed();
    EXPECT_FALSE(_ads->CustomAdInitialized());
    // No answer is not the same as the answer "admob": the mediation banner stays disallowed too.
    EXPECT_FALSE(_ads->DisplayAdmobBannerAd());
    EXPECT_EQ(_save->SaveGameData().AdAction, "");
}

// A server that never answers costs no frames: the game goes on, and the request ends at its time-out.
TEST_F(CustomBannerFeedTest, AServerThatNeverAnswersDoesNotHoldUpTheGame) {
    ServeFeed(200, R"({"action":"normal","body":"<p>late</p>"})", /*hang=*/true);
    AdvertisingDef def = Def();
    // Far shorter than the loop's limit of 10 seconds, so the loop ends by the request's own
    // time-out. The limit is there only to stop a request that never finishes from hanging the
    // test.
    def.controller.feedTimeoutSeconds = 0.5f;
    Build(def);
    auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    while (!_ads->FeedRequestDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        Tick();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(_ads->FeedRequestDone());
    // Each round sleeps at least 1 ms, so half a second holds 500 frames at the most. Asking for
    // more than 100 leaves about 5 ms for each on a slow machine, yet fails if a single tick waits
    // for the feed.
    EXPECT_GT(frames, 100) << "frames ran while the feed was silent";
    // The request did reach the server, which noted it before going silent, and it was not tried
    // again.
    EXPECT_EQ(Targets().size(), 1u);
    EXPECT_FALSE(_ads->CustomAdInitialized());
}

// What the game sends, read back by the designers' feed server: the fields, the cipher and the escapes.
TEST_F(CustomBannerFeedTest, TheFeedServerReadsTheQueryTheGameSends) {
    // The server gets the same key and IV that Def gives the ads; with others it could not read
    // the query.
    auto parsed =
        tools::FeedServerSettings::Parse({"--key", kFeedKey, "--iv-base64", kFeedIv, "--action", "backfill"});
    ASSERT_EQ(parsed.outcome, tools::FeedServerSettings::Outcome::Run) << parsed.message;
    tools::FeedServer feed(parsed.settings);
    // The sink runs on the server's thread. The mutex, the reports and the feed are declared
    // before the server, so they are destroyed after it and its handlers never outlive what they
    // use.
    std::mutex mutex;
    std::vector<tools::FeedRequestReport> reports;
    feed.SetReportSink([&](const tools::FeedRequestReport& r) {
        std::lock_guard lock(mutex);
        reports.push_back(r);
    });
    LoopbackServer server;
    feed.Install(server.server());
    server.Start();
    AdvertisingDef def = Def();
    def.controller.feedBaseURL = server.Url("/adb?d={dataobject}&p=u&size=320x50&type=1");
    Build(def);
    WaitForFeed();
    // Stopped before the reports are read, since the checks below read them without the lock.
    server.Stop();

    ASSERT_EQ(reports.size(), 1u);
    const tools::FeedRequestReport& r = reports[0];
    ASSERT_TRUE(r.decoded) << r.error;
    EXPECT_TRUE(r.warnings.empty()) << tools::FeedServer::Describe(r);
    std::string product;
    // The game sends the product name in lower case, so the expected value is lowered too. The
    // cast to unsigned char matters, as std::tolower is undefined for negative values.
    for (char ch : engine::Application::productName())
        product += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The order is part of the agreement with the server, which tells the fields apart by
    // position. The 17 is androidMireloId from Def.
    EXPECT_EQ(r.fields, (std::vector<std::string>{"17", product, engine::DeviceInfo::hostIPv4Address(),
                                                  engine::DeviceInfo::deviceModel(),
                                                  engine::DeviceInfo::deviceUniqueIdentifier()}));
    EXPECT_TRUE(_ads->CustomAdInitialized()) << "its built-in page was loaded";
    EXPECT_EQ(_ads->FeedURL(), _ads->GetFeedURL()) << "the placeholder is replaced once";
}

// The designers' server with a page of their own: DisplayBanner puts it over the banner's rectangle.
TEST_F(CustomBannerFeedTest, TheFeedsPageIsDrawnWhereTheBannerGoes) {
    if (!Online()) GTEST_SKIP() << "the custom banner shows only with internet";
    TempDir pages;
    // One flat colour lets single pixels tell whether the page is there. The samples below look
    // for the same value, so both must change together.
    WriteFile(
        pages.path() / "banner.html",
        "<body style=\"margin:0;background:#FFC857\"><a href=\"https://floefight.invalid/\">Play</a></body>");
    auto parsed = tools::FeedServerSettings::Parse(
        {"--key", kFeedKey, "--iv-base64", kFeedIv, "--page", (pages.path() / "banner.html").string()});
    ASSERT_EQ(parsed.outcome, tools::FeedServerSettings::Outcome::Run) << parsed.message;
    tools::FeedServer feed(parsed.settings);
    feed.SetReportSink([](const tools::FeedRequestReport&) {});
    LoopbackServer server;
    feed.Install(server.server());
    server.Start();
    AdvertisingDef def = Def();
    def.controller.feedBaseURL = server.Url("/adb?d={dataobject}&p=u&size=320x50&type=1");
    Build(def);
    WaitForFeed();
    ASSERT_TRUE(_ads->CustomAdInitialized());

    // The page is loaded hidden, so nothing is drawn until this call.
    _ads->DisplayBanner();
    Tick(2);
    SDL_Surface* picture = Draw();
    // The bottom banner: 240 x 37.5 px at 0.75 px per dp, centred.
    EXPECT_TRUE(Near(At(picture, {200, 30}), 0xFFC857));
    EXPECT_TRUE(Near(At(picture, {250, 5}), 0xFFC857));
    // The banner of 320 x 50 dp comes to 240 x 37.5 px at 0.75. Heights count from the bottom: 30
    // and 5 lie within 37.5, while 60 is above it.
    EXPECT_FALSE(Near(At(picture, {135, 60}), 0xFFC857)) << "above the banner";
    // Each Draw gives a surface that the test must free, so the first goes before the pointer is
    // used again.
    SDL_FreeSurface(picture);

    _ads->HideBanner();
    Tick();
    picture = Draw();
    // The same point that showed the page's colour before, so the change can only come from hiding
    // the banner.
    EXPECT_FALSE(Near(At(picture, {200, 30}), 0xFFC857));
    SDL_FreeSurface(picture);
}

// Takes the steps of the data object one at a time: join the fields, encrypt them, escape the
// result. Only the product name is lowered; "ModelX" keeps its capitals. An empty field keeps its
// two bars, so the fields after it do not move.
TEST(FeedQueryTest, QueryStringCipherAndEscapes) {
    EXPECT_EQ(CustomBannerFeed::QueryString(17, "Floe Fight", "10.0.0.5", "ModelX", "abc"),
              "17|floe fight|10.0.0.5|ModelX|abc");
    EXPECT_EQ(CustomBannerFeed::QueryString(0, "FloeFight", "", "Linux PC", "id"), "0|floefight||Linux PC|id")
        << "no IPv4 address: an empty field";
    // 32 UTF-8 bytes fill one block; 33 need two.
    std::string error;
    // Measures the cipher text behind the Base64. A failed decode counts as 0, which neither check
    // accepts.
    auto cipherBytes = [&](const std::string& q) {
        auto decoded = engine::Base64::Decode(CustomBannerFeed::EncryptAes(q, kFeedKey, kFeedIv, &error));
        return decoded ? decoded->size() : 0u;
    };
    // The block is 32 bytes, not the 16 of standard AES, and a text that fills it exactly gets no
    // extra block of padding. One byte more rounds up to 64.
    EXPECT_EQ(cipherBytes(std::string(32, 'a')), 32u);
    EXPECT_EQ(cipherBytes(std::string(33, 'a')), 64u);
    // A key of the wrong length yields an empty string and a message, not a cipher text made with
    // a padded key.
    EXPECT_EQ(CustomBannerFeed::EncryptAes("x", "short", kFeedIv, &error), "");
    EXPECT_NE(error.find("32 bytes"), std::string::npos);
    EXPECT_EQ(CustomBannerFeed::EncryptAes("x", kFeedKey, "AAAA", &error), "") << "an IV of 3 bytes";
    // These are the characters of Base64 that a query would misread; a bare plus, for one, is
    // commonly taken as a space. The hex digits are lower case.
    EXPECT_EQ(CustomBannerFeed::EscapeDataObject("ab+/c=="), "ab%2b%2fc%3d%3d");
}

// The age range is read through the ads' link at each use: the privacy gate is wired after the ads.
TEST(FeedQueryTest, TheAgeLinkIsReadWhenAskedAndOnlyAdultsOrUnansweredMayHaveTheFeed) {
    std::function<AgeRangeType()> link;
    // The feed gets the address of the link, not a copy, so a function assigned later is seen. The
    // link is declared first and so outlives the feed.
    CustomBannerFeed feed({"http://feed/?d={dataobject}", kFeedKey, kFeedIv, 0, 0, &link});
    EXPECT_FALSE(feed.UnderAgeOrPrivate()) << "no link and no save: unanswered";
    const std::pair<AgeRangeType, bool> cases[] = {
        {AgeRangeType::None, false},
        {AgeRangeType::YoungerThanThirteen, true},
        {AgeRangeType::ThirteenToSeventeen, true},
        {AgeRangeType::EighteenAndOlder, false},
    };
    for (auto [age, refused] : cases) {
        // The age is captured by value, because the link is still set after the loop's variables
        // are gone.
        link = [age] { return age; };
        EXPECT_EQ(feed.AgeRange(), age);
        EXPECT_EQ(feed.UnderAgeOrPrivate(), refused) << static_cast<int>(age);
    }
    const std::string url = feed.GetFeedURL();
    EXPECT_EQ(url.rfind("http://feed/?d=", 0), 0u);
    EXPECT_EQ(url.find("{dataobject}"), std::string::npos);
    EXPECT_EQ(url.find_first_of("+/=", 15), std::string::npos) << url;
}

}  // namespace
}  // namespace floe::test
