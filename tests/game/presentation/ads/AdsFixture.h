/*
 * Gives each ads test a running game around the ads and a feed whose reply it scripts. SetUp
 * points the data path at a temporary directory and then creates the controllers; a test picks its
 * reply with ServeFeed, creates the ads with Build, and runs frames with WaitForFeed until the
 * request is over. That order matters, because Def copies the feed address as it stands when
 * called. Replies are made on the server's threads, so the recorded targets are shared under a
 * mutex and the release flag is atomic. TearDown ends the server before it puts the process-wide
 * settings back.
 */
#pragma once
// The Advertisement objects as the Game scene builds them, with the real save and game controllers,
// the desktop ads layer, the game's log file and a loopback feed server whose reply each test chooses.
// The controllers that do not exist yet (the age gate, the screen stack, audio, the info dialog) are
// reached through the controller's links, which record here what the ads asked of them.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/DesktopAds.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/AdController.h"
#include "scenes/AdvertisingBuilder.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlatformAdsFixture.h"

namespace floe::test {

// Used as plain text, one byte per character, so it must stay exactly 32 characters long: the
// cipher refuses a key of another length.
inline constexpr const char* kFeedKey = "Qb7Xk2LmZ9pR4tVw1cYe8HnJ3sFd6GaU";
inline constexpr const char* kFeedIv = "c25vd2JhbGxzLW9uLXRoZS1mbG9lLTMyLWJ5dGVzISE=";  // 32 bytes

class AdsFixture : public PlatformAdsFixture {
  protected:
    void SetUp() override {
        PlatformAdsFixture::SetUp();
        // The data path is process-wide, so the old one is kept for TearDown. The switch comes
        // before the controllers are created, so that the save and Debug.dat belong to this test
        // alone.
        _previousDataPath = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(_dir.str());
        engine::Application::SetForceOffline(false);
        engine::Log::SetEchoToStderr(false);
        engine::SceneObject* controllers = engine::SceneObject::Create("Controllers");
        controllers->AddComponent<DebugFile>(DebugFile::Def{200});
        _save = controllers->AddComponent<SaveGameController>();
        GameController::Def game;
        game.currencyRewardVideoAdRewardAmountType =
            GameController::CurrencyRewardVideoAdRewardAmountType::SetToAmount;
        game.currencyRewardVideoAdRewardAmount = 25;
        _game = controllers->AddComponent<GameController>(game);
        _engine->FlushDestroyed();
    }
    void TearDown() override {
        // Set before Stop: a handler that was told to hang leaves its loop only when it sees this
        // flag.
        _release = true;
        if (_server) _server->Stop();
        PlatformAdsFixture::TearDown();
        // Time scale, forced offline, log echo and data path outlive the fixture, and the next
        // test in the process would inherit them.
        engine::Time::SetTimeScale(1);
        engine::Application::SetForceOffline(false);
        engine::Log::SetEchoToStderr(true);
        engine::Application::SetPersistentDataPath(_previousDataPath);
    }

    // ---- the feed server -----------------------------------------------------------------------------
    // Answers GET /adb with `status` and `body`; with `hang` it answers only when the test ends.
    void ServeFeed(int status, std::string body, bool hang = false) {
        // A second call in the same test replaces the server and forgets the old targets, so a
        // test that loops over replies counts each case's requests from zero.
        _server = std::make_unique<LoopbackServer>();
        {
            std::lock_guard lock(_mutex);
            _targets.clear();
        }
        // The reply is captured by value, because the handler runs after ServeFeed has returned
        // and its parameters are gone.
        _server->server().Get(
            "/adb", [this, status, body, hang](const httplib::Request& req, httplib::Response& res) {
                {
                    // Recorded before the wait below, so a request that is left hanging still
                    // counts as received. The lock is released first, or Targets() would block for
                    // as long as the handler hangs.
                    std::lock_guard lock(_mutex);
                    _targets.push_back(req.target);
                }
                while (hang && !_release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                res.status = status;
                res.set_content(body, "application/json");
            });
        _server->Start();
        // The {dataobject} placeholder stays in the address; the ads put the encrypted query
        // there.
        _feedUrl = _server->Url("/adb?d={dataobject}&p=u&size=320x50&type=1");
    }
    const std::string& FeedUrl() const { return _feedUrl; }
    std::vector<std::string> Targets() {
        std::lock_guard lock(_mutex);
        return _targets;
    }

    // ---- the ads -------------------------------------------------------------------------------------
    AdvertisingDef Def() {
        AdvertisingDef def;
        AdController::Def& c = def.controller;
        // Without an earlier ServeFeed the address points at port 1 of this machine, so no test
        // reaches out to a real feed.
        c.feedBaseURL = _feedUrl.empty() ? "http://127.0.0.1:1/adb?d={dataobject}" : _feedUrl;
        c.aesKey = kFeedKey;
        c.aesIvBase64 = kFeedIv;
        c.androidMireloId = 17;
        c.noWifiBannerURL = "https://floefight.invalid/offline";
        c.feedTimeoutSeconds = 5;
        // The links capture the fixture, not the values: a test may change _ageRange or _activeUI
        // after Build and the next call sees it.
        c.links.ageRange = [this] { return _ageRange; };
        c.links.activeUI = [this] { return _activeUI; };
        c.links.stopAudio = [this] { _audio.push_back("stop"); };
        c.links.setAudioToNormalValue = [this] { _audio.push_back("normal"); };
        c.links.failedInternetConnection = [this] { _dialogs.push_back("FailedInternetConnection"); };
        c.links.failedToLoadRewardBasedVideoAd = [this] {
            _dialogs.push_back("FailedToLoadRewardBasedVideoAd");
        };
        def.desktopAds.delaySeconds = 0.1f;
        def.desktopAds.overlay.seconds = 1;
        return def;
    }
    AdController* Build(const AdvertisingDef& def) {
        _ads = BuildAdvertising(nullptr, def);
        // Null when the current SDK is not the desktop layer.
        _desktop = dynamic_cast<engine::DesktopAds*>(engine::AdsSdk::Current());
        return _ads;
    }
    AdController* Build() { return Build(Def()); }

    // Ticks (and lets the loopback server run) until the feed request has been answered or given up.
    void WaitForFeed() {
        // 10,000 rounds of at least 0.5 ms make 5 seconds or more, in step with the 5-second
        // time-out in Def; a longer time-out needs more rounds here.
        for (int i = 0; i < 10000 && !_ads->FeedRequestDone(); ++i) {
            Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(_ads->FeedRequestDone());
        Tick();
    }

    static bool Online() {
        return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    }

    // The messages of Debug.dat, without their dates and levels.
    std::vector<std::string> LogMessages() const {
        std::vector<std::string> out;
        std::istringstream in(ReadFile(_dir.path() / "Debug.dat"));
        for (std::string line; std::getline(in, line);) {
            // The search for the colon starts at the marker, so colons in the date do not count. "
            // - LogWarning: a: b" gives "a: b", as only the first ": " after the marker is cut. A
            // line without ": " is kept whole.
            size_t marker = line.find(" - Log");
            size_t colon = line.find(": ", marker == std::string::npos ? 0 : marker);
            out.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
        }
        return out;
    }
    // Matches a whole message, not a part of one.
    bool Logged(const std::string& message) const {
        for (const std::string& m : LogMessages())
            if (m == message) return true;
        return false;
    }

    // These point at components of scene objects and own nothing. _ads and _desktop follow the
    // latest Build, so they are stale once a test has destroyed its ads.
    SaveGameController* _save = nullptr;
    GameController* _game = nullptr;
    AdController* _ads = nullptr;
    engine::DesktopAds* _desktop = nullptr;
    // An adult by default, so that the feed's reply is not dropped unless a test asks for it.
    AgeRangeType _ageRange = AgeRangeType::EighteenAndOlder;
    UIType _activeUI = UIType::Game;
    std::vector<std::string> _audio;
    std::vector<std::string> _dialogs;

  private:
    TempDir _dir;
    std::string _previousDataPath;
    std::unique_ptr<LoopbackServer> _server;
    std::string _feedUrl;
    std::mutex _mutex;
    std::vector<std::string> _targets;
    // Written by the test thread and read by the server's. It is never set back, as each test gets
    // a new fixture.
    std::atomic<bool> _release{false};
};

}  // namespace floe::test
