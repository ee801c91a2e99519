#include <SDL_image.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Base64.h"
#include "engine/web/WebView.h"
#include "engine/web/WebViewImages.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlatformAdsFixture.h"

namespace floe::test {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::WebView;

// A 4 x 4 PNG: red on the left half, green on the right.
std::string TwoColourPng() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 2, 4}, right{2, 0, 2, 4};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 0xE5, 0x48, 0x4D, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0x2E, 0xA0, 0x43, 255));
    std::vector<char> buffer(64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    IMG_SavePNG_RW(s, rw, 0);
    std::string bytes(buffer.data(), static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

std::string DataUrl(const std::string& png) {
    return "data:image/png;base64," + engine::Base64::Encode(png);
}

class WebViewTest : public PlatformAdsFixture {
  protected:
    WebView* MakeView(Rect frame, float scale = 1) {
        WebView::Def def;
        def.pageScale = scale;
        auto* view = engine::SceneObject::Create("Web View")->AddComponent<WebView>(def);
        view->SetFrame(frame);
        return view;
    }
};

// A page of the kinds of boxes banners use, laid out and drawn headless, compared with the reference
// picture; the frame sits 20 px above the bottom of the view and the page is drawn at 1.5x.
TEST_F(WebViewTest, DrawsAPageIntoItsFrame) {
    const std::string page = R"(<html><head><style>
        .card { border: 3px solid #FFC857; background: #2E77A8; padding: 4px; }
        </style></head>
        <body style="margin:0; padding:4px; background:#1B4F7A; color:#FFFFFF; font-size:14px">
        <div class="card"><img src=")" +
                             DataUrl(TwoColourPng()) +
                             R"(" width="16" height="16"> <b>Floe Fight</b> <i>on ice</i>
        <a href="https://floefight.invalid/">Play</a></div>
        <ul style="margin:2px 0 0 20px; padding:0"><li>Snowballs</li></ul>
        <script>document.body.style.background = 'red';</script>
        </body></html>)";
    WebView* view = MakeView({15, 20, 240, 120}, 1.5f);
    view->LoadHTMLString(page, "");
    view->Show(false, WebView::Edge::None, 0);
    Tick();

    SDL_Surface* picture = Draw();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(At(picture, {5, 5}), 0x000000)) << "outside the frame";
    EXPECT_TRUE(Near(At(picture, {20, 135}), 0x1B4F7A)) << "the body's background, top-left of the frame";
    // The card starts 4 css px (6 px) in from the frame's top-left; its 3 css px border is 4.5 px wide.
    EXPECT_TRUE(Near(At(picture, {15 + 6 + 2, 140 - 6 - 10}), 0xFFC857)) << "the card's left border";
    EXPECT_TRUE(Near(At(picture, {15 + 60, 140 - 6 - 2}), 0xFFC857)) << "the card's top border";
    ImageCompareResult match = CompareToReference(picture, "web_view_page");
    EXPECT_TRUE(match.match) << match.message;
    SDL_FreeSurface(picture);
}

TEST_F(WebViewTest, FetchesPicturesWithoutHoldingUpFramesAndRedrawsWhenTheyArrive) {
    const std::string png = TwoColourPng();
    std::atomic<bool> release{false};
    LoopbackServer server;
    server.server().Get("/pics/flag.png", [&](const httplib::Request&, httplib::Response& res) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        res.set_content(png, "image/png");
    });
    server.Start();

    WebView* view = MakeView({0, 0, 100, 40});
    // A relative address, resolved against the page's base address.
    view->LoadHTMLString(
        R"(<body style="margin:0;background:#FFFFFF"><img src="pics/flag.png" width="40" height="40"></body>)",
        server.Url("/index.html"));
    view->Show(false, WebView::Edge::None, 0);
    int64_t before = engine::Time::frameCount();
    Tick(20);  // the server holds the picture back; frames go on
    EXPECT_EQ(engine::Time::frameCount() - before, 20);
    EXPECT_TRUE(view->imagesLoading());
    SDL_Surface* without = Draw();
    EXPECT_TRUE(Near(At(without, {10, 20}), 0xFFFFFF));
    SDL_FreeSurface(without);

    release = true;
    for (int i = 0; i < 2000 && view->imagesLoading(); ++i) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Tick();
    SDL_Surface* with = Draw();
    EXPECT_TRUE(Near(At(with, {10, 20}), 0xE5484D)) << "the picture's left half";
    EXPECT_TRUE(Near(At(with, {30, 20}), 0x2EA043)) << "the picture's right half";
    SDL_FreeSurface(with);
}

// Link clicks open the system browser for https only; the press never reaches the game's
// input, while a press beside the view does.
TEST_F(WebViewTest, ClickingALinkOpensOnlyWebAddresses) {
    struct Case {
        const char* href;
        const char* opened;  // nullptr: nothing opens
    };
    const Case cases[] = {
        {"https://floefight.invalid/play", "https://floefight.invalid/play"},
        {"http://floefight.invalid/news", nullptr},  // cleartext could be swapped on the way
        {"HTTPS://floefight.invalid/news", "HTTPS://floefight.invalid/news"},
        {"/shop?item=2", "https://floefight.invalid/shop?item=2"},  // relative to the base address
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:penguin@floefight.invalid", nullptr},
    };
    WebView* view = MakeView({10, 100, 250, 40});
    view->Show(false, WebView::Edge::None, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        view->LoadHTMLString(
            std::string(R"(<body style="margin:0"><a style="display:block;height:40px" href=")") + c.href +
                R"(">link</a></body>)",
            "https://floefight.invalid/banner/");
        Tick();
        engine::Application::OpenURL("https://sentinel.invalid/");
        Mouse(SDL_MOUSEBUTTONDOWN, {50, 120});
        Tick();
        EXPECT_FALSE(engine::Input::GetMouseButtonDown(0)) << "the view took the press";
        Mouse(SDL_MOUSEBUTTONUP, {50, 120});
        Tick();
        EXPECT_EQ(engine::Application::lastOpenedURL(), c.opened ? c.opened : "https://sentinel.invalid/");
    }

    Mouse(SDL_MOUSEBUTTONDOWN, {50, 300});
    Tick();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "a press beside the view is the game's";
    Mouse(SDL_MOUSEBUTTONUP, {50, 300});
    Tick();
}

TEST_F(WebViewTest, AHiddenOrDisabledViewTakesNoPressesAndOpensNothing) {
    WebView* view = MakeView({10, 100, 250, 40});
    view->LoadHTMLString(R"(<a style="display:block;height:40px" href="https://floefight.invalid/">x</a>)",
                         "");
    view->Show(false, WebView::Edge::None, 0);
    Tick();
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        if (hide) {
            view->Hide(false, WebView::Edge::None, 0.4f);
        } else {
            view->Show(false, WebView::Edge::None, 0.4f);
            view->SetEnabled(false);
        }
        Tick();
        engine::Application::OpenURL("https://sentinel.invalid/");
        Mouse(SDL_MOUSEBUTTONDOWN, {50, 120});
        Tick();
        EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
        Mouse(SDL_MOUSEBUTTONUP, {50, 120});
        Tick();
        EXPECT_EQ(engine::Application::lastOpenedURL(), "https://sentinel.invalid/");
        SDL_Surface* picture = Draw();
        EXPECT_TRUE(Near(At(picture, {50, 120}), 0x000000)) << "nothing drawn";
        SDL_FreeSurface(picture);
    }
}

// Show and hide run on real time, so a paused game (time scale 0) still sees the banner slide in.
TEST_F(WebViewTest, TransitionsRunOnRealTimeWhilePaused) {
    WebView* view = MakeView({10, 0, 250, 40});
    view->LoadHTMLString(R"(<body style="background:#FFC857"></body>)", "");
    engine::Time::SetTimeScale(0);
    bool done = false;
    view->Show(true, WebView::Edge::Bottom, 0.5f, [&] { done = true; });
    RunFor(0.25f);
    EXPECT_NEAR(view->visibility(), 0.5f, 0.05f);
    EXPECT_LT(view->drawnRect().y, 0) << "still below its frame, sliding up";
    SDL_Surface* half = Draw();
    Rgba mid = At(half, {100, view->drawnRect().y + view->drawnRect().height - 2});
    EXPECT_GT(mid.r, 60);
    EXPECT_LT(mid.r, 200) << "half faded in over black";
    SDL_FreeSurface(half);
    EXPECT_FALSE(done);
    RunFor(0.3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(view->visibility(), 1);
    EXPECT_EQ(view->drawnRect(), view->frame());

    view->Hide(false, WebView::Edge::None, 0.4f);  // neither fade nor edge: at once
    EXPECT_EQ(view->visibility(), 0);
    engine::Time::SetTimeScale(1);
}

// Pictures come over https (or from this machine); plain http elsewhere and other schemes are not
// even asked for.
TEST_F(WebViewTest, PicturesComeOnlyFromSecureOrLocalAddresses) {
    const char* refused[] = {"http://floefight.invalid/a.png", "http://127.0.0.1.floefight.invalid/a.png",
                             "ftp://floefight.invalid/a.png", "file:///tmp/a.png"};
    WebView* view = MakeView({0, 0, 100, 40});
    for (const char* src : refused) {
        view->LoadHTMLString(std::string("<img src=\"") + src + "\" width=10 height=10>", "");
        EXPECT_FALSE(view->imagesLoading()) << src;
    }
    EXPECT_EQ(_client->activeCount(), 0u);
    // A secure address that never answers, so the picture is still on its way when checked.
    SilentPort silent;
    view->LoadHTMLString(
        "<img src=\"https://127.0.0.1:" + std::to_string(silent.port()) + "/a.png\" width=10 height=10>", "");
    EXPECT_TRUE(view->imagesLoading());
    EXPECT_EQ(_client->activeCount(), 1u);
}

TEST(WebViewImagesTest, RefusesWhatIsNotASmallPicture) {
    std::string png = TwoColourPng();
    std::string huge = png;  // the same file claiming 60000 x 60000 pixels in its header
    huge[16] = 0, huge[17] = 0, huge[18] = char(0xEA), huge[19] = char(0x60);
    huge[20] = 0, huge[21] = 0, huge[22] = char(0xEA), huge[23] = char(0x60);
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"a PNG", png, true},
        {"a PNG header claiming a huge size", huge, false},
        {"HTML", "<html></html>", false},
        {"nothing", "", false},
        {"a truncated PNG", png.substr(0, 30), false},
    };
    for (const Case& c : cases) {
        std::string error;
        SDL_Surface* s = engine::WebViewImages::Decode(c.bytes, &error);
        EXPECT_EQ(s != nullptr, c.decodes) << c.name << ": " << error;
        if (s) SDL_FreeSurface(s);
    }
}

TEST(WebViewImagesTest, ReadsDataAddresses) {
    struct Case {
        std::string url;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        {"data:text/plain;base64,aGk=", true, "hi"},
        {"data:image/png;base64,aG\n k=", true, "hi"},  // line breaks inside base64
        {"data:,a%20b", true, "a b"},
        {"data:image/png;base64,%%%", false, ""},
        {"data:no-comma", false, ""},
        {"https://floefight.invalid/", false, ""},
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(engine::WebViewImages::DecodeDataUrl(c.url, bytes), c.ok) << c.url;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.url;
        }
    }
}

}  // namespace
}  // namespace floe::test

namespace floe::test {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Pages built to stall or crash the HTML engine are refused before it parses them; the pages banners are
// made of, however long or with the parser's own closing rules, are laid out as before.
TEST_F(WebViewTest, PagesPastTheNestingAndElementBoundsAreRefusedBeforeLayout) {
    struct Case {
        const char* name;
        std::string html;
        bool loads;
    };
    const Case cases[] = {
        {"20,000 nested div", Repeat("<div>", 20000), false},
        {"20,000 nested b", Repeat("<b>", 20000), false},
        {"20,000 nested span, closed", Repeat("<span>", 20000) + "x" + Repeat("</span>", 20000), false},
        {"2,000 nested div", Repeat("<div>", 2000), false},
        {"end tags that close nothing do not undo the nesting", Repeat("<div></b>", 2000), false},
        {"a <div/> stays open, as the parser keeps it", Repeat("<div/>", 2000), false},
        {"5,000 elements side by side", Repeat("<i>x</i>", 5000), false},
        {"60 nested div", Repeat("<div>", 60) + "deep" + Repeat("</div>", 60), true},
        {"300 list items left open", "<ul>" + Repeat("<li>item", 300) + "</ul>", true},
        {"markup inside a comment and a script is text",
         "<!--" + Repeat("<div>", 3000) + "--><script>var s='" + Repeat("<div>", 3000) +
             "';</script><p>ok</p>",
         true},
    };
    WebView* view = MakeView({0, 0, 320, 50});
    view->Show(false, WebView::Edge::None, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view->LoadHTMLString(c.html, ""), c.loads);
        EXPECT_EQ(view->hasPage(), c.loads);
        Tick();
        SDL_Surface* picture = Draw();
        EXPECT_TRUE(picture) << "the frame after the page completes";
        if (picture) SDL_FreeSurface(picture);
    }
}

// A page that is slow to lay out is dropped after that one layout, so it never stalls another frame.
TEST_F(WebViewTest, APageSlowerToLayOutThanItsBudgetIsDropped) {
    WebView::Def def;
    def.maxLayoutSeconds = 0;  // every real layout takes longer than nothing
    auto* view = engine::SceneObject::Create("Web View")->AddComponent<WebView>(def);
    view->SetFrame({0, 0, 320, 50});
    EXPECT_FALSE(view->LoadHTMLString("<p>Play Floe Fight</p>", ""));
    EXPECT_FALSE(view->hasPage());
    Tick();
}

}  // namespace
}  // namespace floe::test
