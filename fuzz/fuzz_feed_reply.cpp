// max_len: 16384
// needs: ads/AdController.h
// Any bytes as the ad feed's reply, served by a loopback server to the ads controller as the Game scene
// builds it (with the save and game controllers): the reply is read, its action saved, and a page shown
// in the web view and drawn. The game goes on whatever the feed says, and the save file it writes passes
// its own check and holds the reply's action.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeadlessSession.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ads/CustomAdData.h"
#include "scenes/AdvertisingBuilder.h"

using floe::fuzz::FuzzSupport;
using floe::fuzz::HeadlessSession;

namespace {

// The feed: answers GET /adb with whatever the current input is.
class FeedServer {
  public:
    FeedServer() {
        _server.Get("/adb", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            res.status = 200;
            res.set_content(_reply, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        FuzzSupport::Check(_port > 0, "the loopback feed server could not bind");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    void SetReply(std::string reply) {
        std::lock_guard lock(_mutex);
        _reply = std::move(reply);
    }
    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(_port) + "/adb?d={dataobject}&p=u&size=320x50&type=1";
    }

  private:
    httplib::Server _server;
    std::mutex _mutex;
    std::string _reply;
    int _port = 0;
    std::thread _thread;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessSession& session = HeadlessSession::Get(true);
    static FeedServer* server = new FeedServer();  // serves until the process ends
    static floe::SaveGameController* save = [] {
        engine::Application::SetPersistentDataPath(FuzzSupport::DataFolder());
        engine::Application::SetForceOffline(false);
        engine::SceneObject* controllers = engine::SceneObject::Create("Controllers");
        auto* s = controllers->AddComponent<floe::SaveGameController>();
        controllers->AddComponent<floe::GameController>(floe::GameController::Def{});
        return s;
    }();
    FuzzSupport::Check(
        engine::Application::internetReachability() != engine::NetworkReachability::NotReachable,
        "this machine reports no network, so the game never asks the feed");

    const std::string reply(reinterpret_cast<const char*>(data), size);
    server->SetReply(reply);
    save->SaveGameData().AdAction = "before";
    save->SaveGame();

    floe::AdvertisingDef def;
    floe::AdController::Def& c = def.controller;
    c.feedBaseURL = server->Url();
    c.aesKey = "Qb7Xk2LmZ9pR4tVw1cYe8HnJ3sFd6GaU";
    c.aesIvBase64 = "c25vd2JhbGxzLW9uLXRoZS1mbG9lLTMyLWJ5dGVzISE=";
    c.androidMireloId = 17;
    c.noWifiBannerURL = "https://floefight.invalid/offline";
    c.feedTimeoutSeconds = 5;
    c.links.ageRange = [] { return floe::AgeRangeType::EighteenAndOlder; };
    c.links.activeUI = [] { return floe::UIType::Game; };
    def.desktopAds.delaySeconds = 0.1f;
    floe::AdController* ads = floe::BuildAdvertising(nullptr, def);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!ads->FeedRequestDone()) {
        FuzzSupport::Check(std::chrono::steady_clock::now() < deadline, "the feed request never finished",
                           reply);
        session.Tick();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    session.Tick(3);  // the page, if any, laid out and drawn

    auto parsed = floe::CustomAdData::Parse(reply);
    const std::string file = FuzzSupport::ReadFile(floe::SaveGameController::SavePath());
    auto written = floe::SaveGameData::FromJson(file, nullptr);
    FuzzSupport::Check(written.has_value(), "the save after the reply does not parse", reply);
    FuzzSupport::Check(floe::SaveGameController::ContentDigest(file) == written->HashOfContents,
                       "the save after the reply fails its own check", reply);
    if (parsed)
        FuzzSupport::Check(save->SaveGameData().AdAction == parsed->Action, "the reply's action was not kept",
                           reply);
    else
        FuzzSupport::Check(save->SaveGameData().AdAction == "before",
                           "a reply that was not read changed the save", reply);

    engine::SceneObject::Destroy(ads->sceneObject());
    session.Tick();
    session.engine().FlushDestroyed();
    return 0;
}
