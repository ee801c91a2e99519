#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/SessionReport.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status;
    std::string out;  // stdout and stderr together
};

// `env`: assignments put before the command, e.g. "ALSOFT_DRIVERS=alsa".
GameRun RunGame(const std::string& args, const std::string& env = "") {
    std::string cmd = env + " " + std::string(FLOEFIGHT_EXE) + " " + args + " 2>&1";
    GameRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        r.out.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(CommandLine, BadOptionsExitWithStatusTwoAndWriteNothing) {
    TempDir dir, inputs;
    WriteFile(inputs.path() / "broken.json", "{\"feedBaseURL\": ");
    ASSERT_EQ(::mkfifo((inputs.path() / "pipe.json").c_str(), 0644), 0);
    struct Case {
        std::string args;
        const char* mentions;
    };
    const std::string d = dir.str();
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames 0", "--frames"},
        {"--frames ten", "--frames"},
        {"--fixed-dt 2", "--fixed-dt"},
        {"--seconds", "needs a value"},
        {"--headless=yes", "takes no value"},
        {"--screenshot " + d + "/shot.jpg", ".png"},
        {"--screenshot " + d + "/missing/shot.png", "does not exist"},
        {"--report " + d + "/missing/r.json", "does not exist"},
        {"--settings " + d + "/none.json", "no such file"},
        {"--settings " + inputs.str() + "/broken.json", "broken.json"},
        // Said as what it is, not as missing.
        {"--settings " + inputs.str() + "/pipe.json", "a device, pipe or socket, not a JSON file"},
        {"--settings " + inputs.str(), "is a folder"},
        {"--settings /dev/null", "a device, pipe or socket, not a JSON file"},
        {"--report " + inputs.str() + "/pipe.json", "not a regular file"},
        // So small a step rounds away in the game's clock: the session would never end.
        {"--fixed-dt 1e-300", "--fixed-dt"},
        {"--fixed-dt 0.00001", "--fixed-dt"},
        {"--screenshot-on Nowhere --screenshot " + d + "/shot.png", "expects one of the screens"},
        {"--screenshot-on Display --screenshot " + d + "/shot.png", "expects one of the screens"},
        {"--screenshot-on GameOver", "needs --screenshot"},
        {"--screenshot-settle 2", "needs --screenshot-on"},
        {"--screenshot-on Game --screenshot " + d + "/shot.png --screenshot-settle 0", "--screenshot-settle"},
    };
    for (const Case& c : cases) {
        GameRun r = RunGame("--headless --frames 1 --data-dir " + d + "/data " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << " said: " << r.out;
    }
    EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing is written for a bad command line";
}

// Unknown settings are said once, with their count and the first few names, however many there are.
TEST(CommandLine, UnknownSettingsAreSaidOnceWithACount) {
    TempDir dir;
    std::string text = "{";
    for (int i = 0; i < 5000; ++i)
        text += (i ? ",\"typo" : "\"typo") + std::to_string(i) + "\": 1";
    WriteFile(dir.path() / "many.json", text + "}");
    GameRun r = RunGame("--headless --frames 1 --data-dir " + dir.str() + "/data --settings " + dir.str() +
                        "/many.json");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t lines = 0;
    for (size_t at = r.out.find("unknown setting"); at != std::string::npos;
         at = r.out.find("unknown setting", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(": 5000 unknown settings 'typo"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("' and 4997 more ignored"), std::string::npos) << r.out.substr(0, 2000);
}

TEST(CommandLine, VersionAndHelp) {
    GameRun v = RunGame("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("Floe Fight ", 0), 0u) << v.out;
    GameRun h = RunGame("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("--screenshot"), std::string::npos);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// No sound card: ALSA finds no such device, and ten seconds give the game several attempts to reopen.
// A player sees one line about it; --verbose lets the libraries speak.
TEST(Audio, NoOutputDeviceIsOneLineUnlessVerbose) {
    TempDir dir;
    WriteFile(dir.path() / "alsoft.conf", "[alsa]\ndevice = floe-no-such-pcm\n");
    const std::string env = "ALSOFT_DRIVERS=alsa ALSOFT_CONF=" + dir.str() + "/alsoft.conf";
    const std::string args = "--headless --fixed-dt 0.05 --seconds 10 --data-dir " + dir.str() + "/data";

    GameRun quiet = RunGame(args, env);
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(Lines(quiet.out),
              std::vector<std::string>{"floefight warning: no audio output device; the game runs silent"});

    GameRun verbose = RunGame(args + " --verbose", env);
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find("ALSA lib"), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find("floe-no-such-pcm"), std::string::npos) << verbose.out;
}

// A headless run mixes into the null output only when the player chose no output: one asking for
// OpenAL's wave writer in their own configuration file gets its file.
TEST(Audio, HeadlessKeepsTheOutputThePlayersConfigurationChose) {
    TempDir dir;
    const std::string wave = dir.str() + "/out.wav";
    WriteFile(dir.path() / "alsoft.conf", "[general]\ndrivers = wave\n[wave]\nfile = " + wave + "\n");
    GameRun r = RunGame("--headless --seconds 1 --data-dir " + dir.str() + "/data",
                        "env -u ALSOFT_DRIVERS ALSOFT_CONF=" + dir.str() + "/alsoft.conf");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(fs::is_regular_file(wave)) << "the chosen wave output was replaced: " << r.out;
    EXPECT_GT(fs::file_size(wave), 44u) << "no sound after the wave header";
}

// --autoplay without --data-dir never plays in the player's own data folder.
TEST(Autoplay, WithoutADataFolderTheBotPlaysInAFreshOne) {
    TempDir dir;
    const std::string xdg = dir.str() + "/xdg";
    GameRun r = RunGame("--headless --autoplay --fixed-dt 0.05 --seconds 20",
                        "HOME=" + dir.str() + " XDG_DATA_HOME=" + xdg);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string marker = "the bot plays in a fresh data folder, ";
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    size_t at = lines[0].find(marker);
    ASSERT_NE(at, std::string::npos) << r.out;
    std::string folder = lines[0].substr(at + marker.size());
    folder = folder.substr(0, folder.find(' '));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "GameData.dat")) << folder;
    EXPECT_FALSE(fs::exists(fs::path(xdg) / "Corvane")) << "the player's data folder is left alone";
    fs::remove_all(folder);
}

// The game itself, with no display at all: a picture of the last frame and a report.
TEST(Headless, TheGameWritesAScreenshotAndAReport) {
    TempDir dir;
    std::string shot = dir.str() + "/out.png", report = dir.str() + "/report.json";
    GameRun r = RunGame("--headless --fixed-dt 0.016667 --frames 120 --screenshot " + shot + " --report " +
                        report + " --data-dir " + dir.str() + "/data");
    ASSERT_EQ(r.status, 0) << r.out;
    SDL_Surface* picture = LoadImage(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 540);
    EXPECT_EQ(picture->h, 960);
    SDL_FreeSurface(picture);
    auto json = nlohmann::json::parse(ReadFile(report));
    EXPECT_EQ(json["frames"], 120);
    EXPECT_NEAR(json["gameSeconds"].get<double>(), 2.0, 0.01);
    for (const char* key : {"p50", "p99", "max"})
        EXPECT_TRUE(json["frameMs"].contains(key)) << key;
    EXPECT_GT(json["peakRssMB"].get<double>(), 0);
    EXPECT_TRUE(json.contains("errors"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "data")) << "the data folder is made";
}

// The README's pictures are taken this way: the bot plays until its first run is over, and the session
// ends on the game-over screen, whenever in the session that comes.
TEST(Headless, ScreenshotOnAScreenEndsTheSessionThere) {
    TempDir dir;
    const std::string shot = dir.str() + "/over.png", report = dir.str() + "/report.json";
    const double limit = 600;
    GameRun r = RunGame("--headless --offline --autoplay --seed 3 --fixed-dt 0.016667 --seconds " +
                        std::to_string(limit) + " --screenshot-on gameover --screenshot " + shot +
                        " --report " + report + " --data-dir " + dir.str() + "/data");
    ASSERT_EQ(r.status, 0) << r.out;
    auto json = nlohmann::json::parse(ReadFile(report));
    EXPECT_EQ(json["runs"], 1) << "the first game over ends the session";
    EXPECT_LT(json["gameSeconds"].get<double>(), limit);
    SDL_Surface* picture = LoadImage(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 540);
    SDL_FreeSurface(picture);
}

// A screen that never comes is a failure, said as such, and no picture of some other screen is left.
TEST(Headless, ScreenshotOnAScreenThatNeverComesFails) {
    TempDir dir;
    const std::string shot = dir.str() + "/shop.png", report = dir.str() + "/report.json";
    GameRun r =
        RunGame("--headless --offline --fixed-dt 0.05 --seconds 3 --screenshot-on Shop --screenshot " + shot +
                " --report " + report + " --data-dir " + dir.str() + "/data");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("--screenshot-on Shop: that screen did not come"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_TRUE(fs::exists(report)) << "the session's report is still written";
}

// The loop in-process with a scene of the test's own: the screenshot is what the scene shows at its last
// frame (the square has slid one unit right), and other subsystems' report keys are added.
// Slides one world unit to the right per second of game time.
class Slide final : public engine::Component {
  protected:
    void Update() override { transform().SetPosition({engine::Time::time(), 0}); }
};

TEST(Headless, TheLoopRunsAGivenSceneToItsLastFrame) {
    TempDir dir;
    HostSetup setup;
    setup.firstScene = "Probe";
    setup.registerScenes = [](engine::SceneManager& scenes) {
        engine::SceneDefinition probe;
        probe.name = "Probe";
        probe.build = [](engine::Scene&) {
            auto* cam = engine::SceneObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>(engine::Camera::Def{.orthographicSize = 4.8f});
            auto* o = engine::SceneObject::Create("Square");
            o->AddComponent<Slide>();
            o->AddComponent<engine::SpriteRenderer>(engine::SpriteRenderer::Def{
                .sprite = engine::Sprite::Load(std::string(FLOE_TEST_DATA_DIR) + "/render/red_square.svg")});
        };
        scenes.Register(probe);
    };
    int contributor = engine::SessionReport::AddContributor([](nlohmann::ordered_json& r) { r["runs"] = 3; });

    CommandLineResult parsed = ParseCommandLine(
        {"--headless", "--fixed-dt", "0.02", "--seconds", "1", "--screenshot", dir.str() + "/probe.png",
         "--report", dir.str() + "/r.json", "--data-dir", dir.str() + "/data", "--seed", "7"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(RunHost(parsed.options, setup), 0);
    engine::SessionReport::RemoveContributor(contributor);

    auto json = nlohmann::json::parse(ReadFile(dir.path() / "r.json"));
    EXPECT_EQ(json["frames"], 50);
    EXPECT_EQ(json["runs"], 3);
    EXPECT_EQ(json["seed"], 7);
    ImageCompareResult result = CompareToReference(dir.str() + "/probe.png", "host_probe_scene");
    EXPECT_TRUE(result.match) << result.message;
}

// Notes the pads the game knows at the end of each frame.
class PadWatch final : public engine::EngineModule {
  public:
    explicit PadWatch(std::vector<int>& counts) : _counts(counts) {}
    void EndFrame() override { _counts.push_back(engine::Input::gamepadCount()); }

  private:
    std::vector<int>& _counts;
};

// The game's own session with a pad plugged in before it starts: the pads come up after the first frame,
// and the pad is found then, as it was when they came up with the window.
TEST(Gamepads, APadPluggedInBeforeTheGameStartsIsFound) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    if (SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                  SDL_CONTROLLER_BUTTON_MAX, 0) < 0) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    }
    TempDir dir;
    HostSetup setup = GameHostSetup();
    std::vector<int> counts;
    setup.installModules = [&counts, game = setup.installModules](engine::Engine& e) {
        auto modules = game(e);
        modules.push_back(std::make_unique<PadWatch>(counts));
        e.AddModule(modules.back().get());
        return modules;
    };
    CommandLineResult parsed =
        ParseCommandLine({"--headless", "--fixed-dt", "0.02", "--frames", "4", "--data-dir", dir.str()});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The session ends SDL, the test's joystick subsystem and its virtual pad with it.
    EXPECT_EQ(RunHost(parsed.options, setup), 0);
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts.back(), 1) << "the pad was not found";
    engine::Input::Reset();
}

}  // namespace
}  // namespace floe::test
