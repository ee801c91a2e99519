// A machine without sound, a picture or a font missing from the game's folder: the game starts, plays its
// session to the end, names what is missing, and leaves the save alone.

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/ui/FontLibrary.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

class AssetFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _data = _dir.path() / "data";
        fs::create_directories(_data);
        _original = SignedSaveText(ProgressRecord());
        WriteFile(_data / "GameData.dat", _original);
        _report = _dir.path() / "report.json";
    }
    // The whole game in a child process with its assets taken from `assets`.
    ProcessResult RunWithAssets(const fs::path& assets, double seconds = 6) const {
        return RunForked([&] {
            engine::Application::SetAssetsPath(assets.string());
            CommandLineOptions o;
            o.headless = true;
            o.draw = true;  // every frame drawn, so every label asks for its font
            o.fixedDt = 1.0 / 60.0;
            o.seconds = seconds;
            o.seed = 7;
            o.offline = true;
            o.dataDir = _data.string();
            o.report = _report.string();
            return RunHost(o, GameHostSetup());
        });
    }
    void ExpectSaveUntouched() const {
        auto record = SaveGameData::FromJson(ReadFile(_data / "GameData.dat"), nullptr);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Coin, ProgressRecord().Coin);
        EXPECT_EQ(record->OwnShopItemArray, ProgressRecord().OwnShopItemArray);
    }
    int ReportedErrors() const {
        auto r = ReadJson(_report);
        EXPECT_TRUE(r) << "no report";
        return r ? (*r)["errors"].get<int>() : -1;
    }

    TempDir _dir;
    fs::path _data;
    fs::path _report;
    std::string _original;
};

TEST_F(AssetFaultsTest, NoAudioDeviceRunsSilentWithAWarning) {
    ProcessResult run =
        RunGame(_data.string(), _report.string(), 6, {}, {"ALSOFT_DRIVERS=floe-no-such-driver"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Mentions(run, _data, "audio")) << run.output;
    EXPECT_EQ(ReportedErrors(), 0) << "a machine without sound is not an error of the game\n" << run.output;
    ExpectSaveUntouched();
}

TEST_F(AssetFaultsTest, MissingPictureIsNamedAndTheGameGoesOn) {
    const fs::path assets = _dir.path() / "assets";
    CopyAssetsWithout(assets, "art/ui/logo.svg");
    ProcessResult run = RunWithAssets(assets);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(run.output.find("logo.svg"), std::string::npos) << run.output;
    EXPECT_GE(ReportedErrors(), 1) << "a missing picture is an error worth counting";
    ExpectSaveUntouched();
}

TEST_F(AssetFaultsTest, MissingFontFallsBackOrIsNamed) {
    const fs::path assets = _dir.path() / "assets";
    CopyAssetsWithout(assets, "fonts");
    // The system's copy of the font stands in for the missing one.
    ProcessResult fallback = RunWithAssets(assets);
    ASSERT_FALSE(fallback.timedOut);
    EXPECT_EQ(fallback.status, 0) << "signal " << fallback.signal << "\n" << fallback.output;
    EXPECT_EQ(ReportedErrors(), 0) << fallback.output;
    ExpectSaveUntouched();

    // With the system's copy hidden too, the game still runs and says which font it could not open.
    std::string whyNot;
    const fs::path output = _dir.path() / "no-font-output.txt";
    std::optional<int> status = RunWithPrivateMounts(
        [&]() -> int {
            std::string why;
            if (!MountTmpfs("/usr/share/fonts/truetype/quicksand", 64, &why)) return 100;
            ProcessResult run = RunWithAssets(assets);
            // Asked once more here, in case the screens of this build drew no label at all.
            ProcessResult asked = RunForked([&] {
                engine::Application::SetAssetsPath(assets.string());
                return engine::FontLibrary::Get(engine::FontWeight::Regular, 24) ? 103 : 0;
            });
            WriteFile(output, run.output + asked.output);
            if (run.timedOut) return 101;
            return run.status != 0 ? run.status : asked.status;
        },
        &whyNot);
    if (!status) GTEST_SKIP() << "cannot hide the system font here (" << whyNot << ")";
    EXPECT_EQ(*status, 0) << ReadFile(output);
    EXPECT_NE(ReadFile(output).find("Quicksand"), std::string::npos) << ReadFile(output);
    ExpectSaveUntouched();
}

}  // namespace
}  // namespace floe::test
