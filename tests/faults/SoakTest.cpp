// Long play inside one process, looked at from inside: the bot plays run after run of the whole game
// (headless, fixed step, offline) and after every run the pools, the resident memory and the save file
// are read. Pools stop growing once warm, memory stays flat, the save passes its own check with nothing
// to mend, and nothing logs an error. The game runs in a child process so nothing of it outlives the
// test; the child writes what it saw and the test judges it.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/render/Renderer.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/SessionStats.h"
#include "game/play/gameplay/PoolController.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kRuns = 3;
constexpr int kMaxFrames = 60 * 60 * 20;  // twenty minutes of game time for three runs at most

double ResidentMB() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

Json PoolSizes() {
    Json sizes = Json::object();
    const PoolController* pools = PoolController::Instance();
    if (!pools) return sizes;
    for (int t = 0; t <= static_cast<int>(PoolType::Splash); ++t)
        if (const PoolData* p = pools->Pool(static_cast<PoolType>(t)))
            sizes["pool" + std::to_string(t)] = p->PooledGameObjectList.size();
    for (int t = 0; t <= static_cast<int>(PoolParticleType::IceBreak); ++t)
        if (const PoolParticleData* p = pools->ParticlePool(static_cast<PoolParticleType>(t)))
            sizes["particles" + std::to_string(t)] = p->ParticleSystemList.size();
    return sizes;
}

Json SaveCheck() {
    Json j;
    std::ifstream in(SaveGameController::SavePath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> mends;
    auto record = SaveGameData::FromJson(text, &mends);
    j["parses"] = record.has_value();
    j["digestMatches"] = record && SaveGameController::ContentDigest(text) == record->HashOfContents;
    j["mends"] = mends;
    return j;
}

// The whole game as the host runs it, for kRuns runs of the bot; what it saw, as JSON, into `out`.
int PlayAndRecord(const fs::path& data, const fs::path& out) {
    engine::Log::SetEchoToStderr(false);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 10;
    engine::Application::SetPersistentDataPath(data.string());
    std::vector<std::string> warnings;
    HostSettings::Load(engine::Application::dataPath() + "/settings.json", "", &warnings);
    engine::LaunchArguments args;
    args.headless = true;
    args.autoplay = true;
    args.seed = 11;
    engine::LaunchArguments::Set(args);
    engine::Random::Seed(11);
    engine::Application::SetForceOffline(true);
    engine::Application::SetOpenURLEnabled(false);
    engine::Log::ResetCounters();
    Debug::ResetErrorCount();
    SessionStats::Reset();

    engine::GameWindow::Def def;
    def.headless = true;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Create(def);
    if (!window) return 11;
    Json seen;
    {
        engine::EventPump pump(window.get());
        engine::Renderer renderer(*window);
        renderer.SetDrawEnabled(false);
        auto engine = std::make_unique<engine::Engine>();
        engine->AddModule(&pump);
        HostSetup setup = GameHostSetup();
        std::vector<std::unique_ptr<engine::EngineModule>> modules = setup.installModules(*engine);
        engine->AddModule(&renderer);
        engine::Application::SetPlaying(true);
        setup.registerScenes(engine->sceneManager());
        if (!engine->sceneManager().LoadScene(setup.firstScene)) return 12;

        Json runs = Json::array();
        int ended = 0;
        for (int frame = 0; frame < kMaxFrames && ended < kRuns; ++frame) {
            engine->Tick(1.0f / 60.0f);
            if (SessionStats::RunsEnded() > ended) {
                ended = SessionStats::RunsEnded();
                runs.push_back({{"frame", frame},
                                {"pools", PoolSizes()},
                                {"residentMB", ResidentMB()},
                                {"save", SaveCheck()}});
            }
        }
        seen["runs"] = runs;
        seen["errors"] = engine::Log::ErrorCount() - engine::Log::ExceptionCount() + Debug::ErrorCount();
        engine::Application::SetPlaying(false);
        engine->UnloadAllScenes();
        while (!modules.empty()) {
            engine->RemoveModule(modules.back().get());
            modules.pop_back();
        }
        engine.reset();
    }
    window.reset();
    SDL_Quit();
    std::ofstream(out) << seen.dump(2);
    return 0;
}

TEST(Soak, RunAfterRunPoolsAndMemoryStayPutAndTheSaveStaysGood) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path out = dir.path() / "seen.json";
    fs::create_directories(data);
    ProcessResult child = RunForked([&] { return PlayAndRecord(data, out); }, 600);
    ASSERT_FALSE(child.timedOut) << "the session hung";
    ASSERT_EQ(child.status, 0) << "signal " << child.signal << "\n" << child.output;
    auto seen = ReadJson(out);
    ASSERT_TRUE(seen);
    const Json& runs = (*seen)["runs"];
    ASSERT_EQ(runs.size(), static_cast<size_t>(kRuns)) << "the bot ended fewer runs in twenty minutes";
    EXPECT_EQ((*seen)["errors"].get<int>(), 0) << child.output;

    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("after run " + std::to_string(i + 1));
        const Json& save = runs[i]["save"];
        EXPECT_TRUE(save["parses"].get<bool>());
        EXPECT_TRUE(save["digestMatches"].get<bool>());
        EXPECT_TRUE(save["mends"].empty()) << save["mends"].dump();
    }
    // Warm after the first run: from then on a pool may only grow by a little (a busier moment), and
    // memory by at most 4 MB.
    const Json& warm = runs[0];
    const Json& last = runs.back();
    for (auto& [name, size] : last["pools"].items()) {
        const size_t before = warm["pools"].value(name, size_t{0});
        EXPECT_LE(size.get<size_t>(), before + before / 4 + 2) << name << " kept growing";
        EXPECT_LE(size.get<size_t>(), 256u) << name;
    }
    EXPECT_LE(last["residentMB"].get<double>() - warm["residentMB"].get<double>(), 4.0)
        << "memory grew from run 1 to run " << runs.size() << ": " << runs.dump();
}

}  // namespace
}  // namespace floe::test
