#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Toggle.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIOptions.h"
#include "game/presentation/ui/UITutorial.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/integration/WindowShapes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualPad.h"
#include "tools/feed_server/FeedServer.h"
#include "tools/feed_server/FeedServerSettings.h"

namespace floe::test {
namespace {

using engine::SceneObject;
using engine::Vector2;
using tools::FeedServer;
using tools::FeedServerSettings;

// A player past the age gate who has not done the tutorial yet.
SaveGameData NewPlayer() {
    SaveGameData data;
    data.AgeRangeType = AgeRangeType::EighteenAndOlder;
    return data;
}

class FirstMinute : public ::testing::Test {
  protected:
    void Start(const SaveGameData& save, InProcessGame::Options options = {}) {
        WriteSaveFile(_dir.path(), save);
        _game = std::make_unique<InProcessGame>(_dir.path(), options);
        ASSERT_EQ(_game->error(), "");
        _game->RunFor(0.5f);
    }
    void TearDown() override {
        _pad.reset();
        _game.reset();
    }

    static engine::Rect ScreenRectOf(const std::string& name) {
        engine::Canvas::ForceUpdateCanvases();
        SceneObject* o = SceneObject::Find(name);
        EXPECT_TRUE(o) << name;
        return o ? engine::RectTransformUtility::ScreenRect(*o->rectTransform()) : engine::Rect{};
    }
    // Input at view points, through the window's letterbox as a player's hand would give it.
    static void Mouse(Uint32 type, Vector2 view) {
        const Vector2 w = engine::Input::letterbox().ViewToWindow(view);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(w.x);
            e.motion.y = static_cast<Sint32>(w.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(w.x);
            e.button.y = static_cast<Sint32>(w.y);
        }
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, SDL_FingerID finger, Vector2 view) {
        const Vector2 n = engine::Input::letterbox().ViewToNormalized(view);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = n.x;
        e.tfinger.y = n.y;
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
    }
    void Tap(Vector2 p) {
        Mouse(SDL_MOUSEMOTION, p);
        Mouse(SDL_MOUSEBUTTONDOWN, p);
        _game->Tick();
        Mouse(SDL_MOUSEBUTTONUP, p);
        _game->Tick();
    }
    void TapOn(const std::string& name) { Tap(ScreenRectOf(name).center()); }
    void Touch(Vector2 p) {
        Finger(SDL_FINGERDOWN, 0, p);
        _game->Tick();
        Finger(SDL_FINGERUP, 0, p);
        _game->Tick();
    }
    void Key(SDL_Scancode key, float holdSeconds = 0) {
        PushKey(key, true);
        _game->Tick();
        if (holdSeconds > 0) _game->RunFor(holdSeconds);
        PushKey(key, false);
        _game->Tick();
    }
    // The tick on a tutorial page's picture.
    bool DoneMarkerShows(int page) {
        SceneObject* marker = nullptr;
        for (SceneObject* o : tutorial().TutorialPages()[static_cast<size_t>(page)]->children())
            if (o->name().ends_with(" Done")) marker = o;
        EXPECT_TRUE(marker);
        return marker && marker->activeSelf();
    }
    // Does what every page asks, as a player would, steps on with the next button and ends it with PLAY.
    void FinishTutorial() {
        for (int page = 0; page < tutorial().MaxTutorialPages(); ++page) {
            ASSERT_EQ(tutorial().CurrentTutorialPageIndex(), page);
            const std::string name = tutorial().TutorialPages()[static_cast<size_t>(page)]->name();
            if (name == "Steer Page") Key(SDL_SCANCODE_D, 0.3f);
            if (name == "Throw Page") TapOn("Tutorial Throw Button");
            if (name == "Slide Page") TapOn("Tutorial Slide Button");
            _game->RunFor(2);
            ASSERT_TRUE(tutorial().TutorialCheckpointIsComplete()) << name;
            TapOn(page + 1 < tutorial().MaxTutorialPages() ? "Next Page Button" : "Tutorial Play Button");
            _game->RunFor(0.3f);
        }
    }
    UIController& ui() { return *UIController::Instance(); }
    UITutorial& tutorial() { return *SceneObject::Find("Tutorial Screen")->GetComponent<UITutorial>(); }

    TempDir _dir;
    std::unique_ptr<InProcessGame> _game;
    std::optional<VirtualPad> _pad;
};

// The HUD scales in from the screen's centre, where PLAY is, and the tiny joystick passes under the
// finger that tapped it; neither that tap nor a finger pressed there during the scale-in may do the
// Steer page. Steering does: the joystick as drawn, the keys and the pad's stick.
TEST_F(FirstMinute, OnlySteeringDoesTheSteerPage) {
    enum class Way { Finger, ArrowKey, Wasd, PadStick };
    const struct {
        const char* name;
        Way way;
    } ways[] = {
        {"a finger on the joystick", Way::Finger},
        {"the right arrow key", Way::ArrowKey},
        {"the W key", Way::Wasd},
        {"the pad's left stick", Way::PadStick},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Start(NewPlayer());
        ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
        const Vector2 play = ScreenRectOf("Play Button").center();
        Touch(play);
        // A second tap lands where PLAY was while the HUD is still small, and the finger stays there.
        Finger(SDL_FINGERDOWN, 1, play);
        _game->RunFor(1);
        ASSERT_EQ(ui().ActiveUI(), UIType::Tutorial);
        ASSERT_EQ(tutorial().CurrentTutorialPageIndex(), 0);
        EXPECT_FALSE(tutorial().TutorialCheckpointIsComplete()) << "done by the tap on PLAY";
        Finger(SDL_FINGERUP, 1, play);
        _game->RunFor(0.5f);
        EXPECT_FALSE(tutorial().TutorialCheckpointIsComplete()) << "done without steering";
        EXPECT_FALSE(DoneMarkerShows(0));

        switch (way.way) {
            case Way::Finger: {
                const Vector2 base = ScreenRectOf("Base").center();
                Finger(SDL_FINGERDOWN, 2, base);
                _game->Tick();
                Finger(SDL_FINGERMOTION, 2, base + Vector2{40, 0});
                _game->RunFor(0.3f);
                Finger(SDL_FINGERUP, 2, base + Vector2{40, 0});
                break;
            }
            case Way::ArrowKey:
                Key(SDL_SCANCODE_RIGHT, 0.3f);
                break;
            case Way::Wasd:
                Key(SDL_SCANCODE_W, 0.3f);
                break;
            case Way::PadStick:
                _pad.emplace();
                _game->Tick();
                _pad->Stick({0.9f, 0});
                _game->RunFor(0.3f);
                _pad->Stick({0, 0});
                break;
        }
        _game->RunFor(0.3f);
        EXPECT_TRUE(tutorial().TutorialCheckpointIsComplete());
        EXPECT_TRUE(DoneMarkerShows(0));
        TearDown();
    }
}

// The tutorial switches itself off when the player finishes it; the options screen opened afterwards
// shows the saved setting, not the one it showed at launch.
TEST_F(FirstMinute, TheOptionsShowTheTutorialOffOnceItIsDone) {
    Start(NewPlayer());
    TapOn("Play Button");
    _game->RunFor(1);
    ASSERT_EQ(ui().ActiveUI(), UIType::Tutorial);
    FinishTutorial();
    ASSERT_NE(ui().ActiveUI(), UIType::Tutorial);
    ASSERT_FALSE(SaveGameController::Instance()->SaveGameData().TutorialEnabled);
    _game->RunFor(3);  // the run's start, which waited for the tutorial

    TapOn("Pause Button");
    _game->RunFor(0.5f);
    TapOn("Home Button");
    _game->RunFor(0.5f);
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
    TapOn("Options Button");
    _game->RunFor(0.5f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Options);
    EXPECT_FALSE(ui().UIOptions()->TutorialToggle()->isOn());

    // Switched on there, it is on when the screen opens again, and saved so.
    TapOn("Tutorial Toggle");
    TapOn("Back Button");
    _game->RunFor(0.5f);
    TapOn("Options Button");
    _game->RunFor(0.5f);
    EXPECT_TRUE(ui().UIOptions()->TutorialToggle()->isOn());
    EXPECT_TRUE(SaveGameController::Instance()->SaveGameData().TutorialEnabled);
}

// The Throw and Slide pages are done by what throws and slides in a run: the button in the picture, and
// the keys and pad buttons too. Stepping away and back starts a page afresh for the next way.
TEST_F(FirstMinute, ThePracticePagesTakeTheRunsKeysAndPadButtons) {
    Start(NewPlayer());
    _pad.emplace();
    TapOn("Play Button");
    _game->RunFor(1);
    ASSERT_EQ(ui().ActiveUI(), UIType::Tutorial);
    Key(SDL_SCANCODE_D, 0.3f);
    TapOn("Next Page Button");
    _game->RunFor(2);  // the Snowballs page is read
    TapOn("Next Page Button");
    _game->RunFor(0.3f);

    struct Way {
        const char* name;
        std::function<void()> press;
    };
    auto padButton = [this](SDL_GameControllerButton b) {
        _pad->Button(b, true);
        _game->Tick();
        _pad->Button(b, false);
        _game->Tick();
    };
    const struct {
        const char* page;
        const char* previousPageButton;  // the button tap the page before asks for, if any
        std::vector<Way> ways;
    } pages[] = {
        {"Throw Page",
         nullptr,
         {{"Space", [this] { Key(SDL_SCANCODE_SPACE); }},
          {"pad A", [&] { padButton(SDL_CONTROLLER_BUTTON_A); }}}},
        {"Slide Page",
         "Tutorial Throw Button",
         {{"Left Shift", [this] { Key(SDL_SCANCODE_LSHIFT); }},
          {"pad B", [&] { padButton(SDL_CONTROLLER_BUTTON_B); }}}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        const int index = tutorial().CurrentTutorialPageIndex();
        ASSERT_EQ(tutorial().TutorialPages()[static_cast<size_t>(index)]->name(), page.page);
        for (const Way& way : page.ways) {
            SCOPED_TRACE(way.name);
            _game->RunFor(0.5f);
            ASSERT_FALSE(tutorial().TutorialCheckpointIsComplete());
            way.press();
            _game->RunFor(0.3f);
            EXPECT_TRUE(tutorial().TutorialCheckpointIsComplete());
            EXPECT_TRUE(DoneMarkerShows(index));
            TapOn("Previous Page Button");
            _game->RunFor(2);
            if (page.previousPageButton) TapOn(page.previousPageButton);
            TapOn("Next Page Button");
            _game->RunFor(0.3f);
            ASSERT_EQ(tutorial().CurrentTutorialPageIndex(), index);
        }
        ASSERT_FALSE(tutorial().TutorialCheckpointIsComplete());
        TapOn(page.page == std::string("Throw Page") ? "Tutorial Throw Button" : "Tutorial Slide Button");
        _game->RunFor(0.3f);
        EXPECT_TRUE(tutorial().TutorialCheckpointIsComplete()) << "the button in the picture";
        TapOn("Next Page Button");
        _game->RunFor(0.3f);
    }
}

// The feed server's own handler on a loopback server: the game's feed request gets the HTML banner.
class BannerFeed {
  public:
    explicit BannerFeed(const std::filesystem::path& settingsFile) {
        std::vector<std::string> warnings;
        EXPECT_EQ(HostSettings::Load(engine::Application::dataPath() + "/settings.json", "", &warnings), "");
        FeedServerSettings::Parsed parsed = FeedServerSettings::Parse(
            {"--key", HostSettings::Current().aesKey, "--iv-base64", HostSettings::Current().aesIvBase64});
        EXPECT_EQ(parsed.outcome, FeedServerSettings::Outcome::Run) << parsed.message;
        _feed = std::make_unique<FeedServer>(parsed.settings);
        _feed->SetReportSink([](const tools::FeedRequestReport&) {});
        _feed->Install(_server.server());
        _server.Start();
        nlohmann::json settings;
        settings["feedBaseURL"] = _server.Url("/adb?d={dataobject}&p=u&size=320x50&type=1");
        WriteFile(settingsFile, settings.dump());
    }

  private:
    LoopbackServer _server;
    std::unique_ptr<FeedServer> _feed;
};

// The desktop's web view takes no keys: Escape and the pad's Start pause a run while the HTML banner
// shows, as the README lists them. The phone's back key still goes to the banner.
TEST_F(FirstMinute, EscapeAndStartPauseWhileTheHtmlBannerShows) {
    const std::filesystem::path settings = _dir.path() / "feed.json";
    BannerFeed feed(settings);
    Start(ReturningPlayer(), {.offline = false, .settingsFile = settings.string()});
    _pad.emplace();
    AdController* ads = AdController::Instance();
    // The feed is asked at launch: its reply is awaited on the main menu, where no run can end while a
    // busy machine takes its time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ads->FeedRequestDone() && std::chrono::steady_clock::now() < giveUp) {
        _game->Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(ads->FeedRequestDone()) << "the loopback feed answered";
    TapOn("Play Button");
    _game->RunFor(3);  // the run's start, with the banner coming up at the bottom of the HUD
    ASSERT_TRUE(ads->CustomAdDisplaying()) << "the HTML banner shows over the HUD";
    ASSERT_EQ(ui().ActiveUI(), UIType::Game);

    Key(SDL_SCANCODE_AC_BACK);
    _game->RunFor(0.3f);
    EXPECT_EQ(ui().ActiveUI(), UIType::Game) << "the phone's back key is the banner's";

    const struct {
        const char* name;
        std::function<void()> press;
    } pauses[] = {
        {"Escape", [this] { Key(SDL_SCANCODE_ESCAPE); }},
        {"pad Start",
         [this] {
             _pad->Button(SDL_CONTROLLER_BUTTON_START, true);
             _game->Tick();
             _pad->Button(SDL_CONTROLLER_BUTTON_START, false);
             _game->Tick();
         }},
    };
    for (const auto& pause : pauses) {
        SCOPED_TRACE(pause.name);
        pause.press();
        _game->RunFor(0.3f);
        EXPECT_EQ(ui().ActiveUI(), UIType::Pause);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        TapOn("Resume Button");
        _game->RunFor(0.5f);
        ASSERT_EQ(ui().ActiveUI(), UIType::Game);
        ASSERT_TRUE(ads->CustomAdDisplaying());
    }
}

// In debug and QA builds the frame-rate overlay and the on-screen log sit over the top of the view;
// taps on the game's own buttons there, and the pad's Start that presses the pause button, still reach
// them.
TEST_F(FirstMinute, TheDeveloperOverlaysLeaveTheGamesButtonsTheirTaps) {
    for (const char* build : {"DebugBuild", "QABuild"}) {
        SCOPED_TRACE(build);
        const std::filesystem::path settings = _dir.path() / "debug.json";
        WriteFile(settings, std::string("{ \"buildType\": \"") + build + "\" }");
        Start(ReturningPlayer(), {.settingsFile = settings.string()});
        _pad.emplace();
        _game->RunFor(1.5f);  // the overlay's first refresh
        ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
        ASSERT_TRUE(SceneObject::Find("Debug FPS")) << "the overlay is on";

        TapOn("Reward Video Button");
        _game->RunFor(0.5f);
        EXPECT_EQ(ui().ActiveUI(), UIType::Confirm) << "FREE asks about the video";
        if (ui().ActiveUI() == UIType::Confirm) Key(SDL_SCANCODE_ESCAPE);  // no, thanks
        _game->RunFor(0.5f);
        ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);

        TapOn("Play Button");
        _game->RunFor(3);
        ASSERT_EQ(ui().ActiveUI(), UIType::Game);
        TapOn("Pause Button");
        _game->RunFor(0.5f);
        EXPECT_EQ(ui().ActiveUI(), UIType::Pause) << "the pause button under the overlay";
        TapOn("Resume Button");
        _game->RunFor(0.5f);
        ASSERT_EQ(ui().ActiveUI(), UIType::Game);
        _pad->Button(SDL_CONTROLLER_BUTTON_START, true);
        _game->Tick();
        _pad->Button(SDL_CONTROLLER_BUTTON_START, false);
        _game->RunFor(0.5f);
        EXPECT_EQ(ui().ActiveUI(), UIType::Pause) << "Start presses the pause button";
        TearDown();
    }
}

class FirstMinuteLayout : public FirstMinute, public ::testing::WithParamInterface<WindowSize> {};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The tutorial card sits between the HUD's top row and its joystick and buttons, on every window shape
// the 9:16 view fits in: the controls the pages ask for stay in sight and take the player's touch.
TEST_P(FirstMinuteLayout, TheTutorialCardLeavesTheJoystickAndButtonsInSight) {
    Start(NewPlayer(), {.width = GetParam().width, .height = GetParam().height});
    TapOn("Play Button");
    _game->RunFor(1);
    ASSERT_EQ(ui().ActiveUI(), UIType::Tutorial);

    const engine::Rect card = ScreenRectOf("Tutorial Panel");
    const engine::Rect view{0, 0, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
    EXPECT_TRUE(view.Contains(card.min()) && view.Contains(card.max()));
    for (const char* control : {"Base", "Throw Button", "Slide Button", "Pause Button", "Score Badge"}) {
        const engine::Rect r = ScreenRectOf(control);
        EXPECT_FALSE(Overlap(card, r)) << "the card covers the " << control;
    }
    for (const char* button : {"Throw Button", "Slide Button"}) {
        std::vector<engine::Canvas*> canvases;
        std::vector<engine::RaycastResult> hits;
        engine::RaycastResult hit =
            engine::EventSystem::PointerTarget(ScreenRectOf(button).center(), canvases, hits);
        EXPECT_TRUE(hit.object && (hit.object->name() == button || hit.object->parent()->name() == button))
            << button << " takes a tap on its centre";
    }
    const engine::Rect base = ScreenRectOf("Base");
    Finger(SDL_FINGERDOWN, 0, base.center());
    _game->Tick();
    Finger(SDL_FINGERMOTION, 0, base.center() + Vector2{0, base.height / 4});
    _game->RunFor(0.3f);
    Finger(SDL_FINGERUP, 0, base.center() + Vector2{0, base.height / 4});
    _game->Tick();
    EXPECT_TRUE(tutorial().TutorialCheckpointIsComplete()) << "steered with the joystick below the card";
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstMinuteLayout, kWindowShapes, WindowShapeName);

}  // namespace
}  // namespace floe::test
