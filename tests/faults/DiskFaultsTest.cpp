// Disks that refuse the save: full, read-only, limited, or with something else where the file or its
// temporary copy must go; and a data folder that disappears while the game runs. In every case the game
// goes on, says why in its log, and the progress already on disk stays whole. Tests run as root here and
// in CI, so "read-only" and "full" are made in ways root cannot write through: a read-only or tiny
// tmpfs in a private mount namespace, a file size limit, or a folder in the way.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

// The progress on disk is still there: a file that passes its own check and holds the player's record.
void ExpectProgressKept(const fs::path& file, const std::string& original) {
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    const std::string text = ReadFile(file);
    if (text == original) return;
    auto record = SaveGameData::FromJson(text, nullptr);
    ASSERT_TRUE(record) << "the save was damaged:\n" << text.substr(0, 200);
    EXPECT_EQ(SaveGameController::ContentDigest(text), record->HashOfContents);
    const SaveGameData progress = ProgressRecord();
    EXPECT_EQ(record->Coin, progress.Coin);
    EXPECT_EQ(record->HighScore, progress.HighScore);
    EXPECT_EQ(record->OwnShopItemArray, progress.OwnShopItemArray);
    EXPECT_EQ(record->CurrentEquippedShopItem, progress.CurrentEquippedShopItem);
}

// What one launch of the save controller did, for a parent process to judge.
enum Outcome : int { kSaved = 1, kHacked = 2, kProgressLostInMemory = 4, kNoController = 8 };

// In this (child) process: an engine, the save controller launched on `folder` as at start-up, `sabotage`
// applied, one coin earned and saved. Returns the Outcome bits.
int LaunchEarnAndSave(const fs::path& folder, const std::function<void()>& sabotage = {}) {
    engine::Log::SetEchoToStderr(false);
    auto engine = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath(folder.string());
    engine::SceneObject::Create("Debug File")->AddComponent<DebugFile>();
    auto* save = engine::SceneObject::Create("Save")->AddComponent<SaveGameController>();
    if (!save) return kNoController;
    if (sabotage) sabotage();
    save->SaveGameData().Coin += 1;
    int outcome = 0;
    if (save->SaveGame()) outcome |= kSaved;
    if (save->Hacked()) outcome |= kHacked;
    if (save->SaveGameData().Coin != ProgressRecord().Coin + 1) outcome |= kProgressLostInMemory;
    engine.reset();
    return outcome;
}

void LimitFileSize(rlim_t bytes) {
    // Past the limit write() fails with EFBIG instead of the process being killed.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

class DiskFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _data = _dir.path() / "data";
        fs::create_directories(_data);
        _save = _data / "GameData.dat";
        _original = SignedSaveText(ProgressRecord());
    }
    void PlaceProgress(const fs::path& folder) const { WriteFile(folder / "GameData.dat", _original); }

    TempDir _dir;
    fs::path _data;
    fs::path _save;
    std::string _original;
};

TEST_F(DiskFaultsTest, FileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
    PlaceProgress(_data);
    ProcessResult run = RunForked([&] { return LaunchEarnAndSave(_data, [] { LimitFileSize(512); }); });
    ASSERT_FALSE(run.timedOut);
    ASSERT_GE(run.status, 0) << "killed by signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(run.status & kSaved, 0) << "a save past the size limit was reported as written";
    EXPECT_EQ(run.status & (kHacked | kProgressLostInMemory), 0);
    ExpectProgressKept(_save, _original);
    EXPECT_EQ(ReadFile(_save), _original);
    EXPECT_EQ(TemporariesOf(_save), std::vector<std::string>{})
        << "the half-written temporary file was left behind";
}

// A pickup's save written in the background fails at the size limit: the old file stays whole, no
// temporary file is left, and the log says so within the next frames of play.
TEST_F(DiskFaultsTest, ABackgroundSaveThatFailsKeepsTheOldFileAndIsLogged) {
    PlaceProgress(_data);
    ProcessResult run = RunForked([&] {
        engine::Log::SetEchoToStderr(false);
        auto engine = std::make_unique<engine::Engine>();
        engine::Application::SetPersistentDataPath(_data.string());
        engine::SceneObject::Create("Debug File")->AddComponent<DebugFile>();
        auto* save = engine::SceneObject::Create("Save")->AddComponent<SaveGameController>();
        if (!save) return static_cast<int>(kNoController);
        LimitFileSize(1024);
        save->SaveGameData().Coin += 1;
        const bool queued = save->SaveGameInBackground();
        const auto start = std::chrono::steady_clock::now();
        while (ReadFile(_data / "Debug.dat").find("progress not saved") == std::string::npos &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            engine->Tick(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        engine.reset();
        return queued ? static_cast<int>(kSaved) : 0;
    });
    ASSERT_FALSE(run.timedOut);
    ASSERT_GE(run.status, 0) << "killed by signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(run.status, kSaved) << "the save was not even queued";
    EXPECT_EQ(ReadFile(_save), _original);
    EXPECT_EQ(TemporariesOf(_save), std::vector<std::string>{});
    EXPECT_NE(ReadFile(_data / "Debug.dat").find("progress not saved"), std::string::npos)
        << "the failed write went unreported";
}

TEST_F(DiskFaultsTest, DataFolderRemovedWhileRunningIsMadeAgainWithTheProgress) {
    PlaceProgress(_data);
    ProcessResult run = RunForked([&] { return LaunchEarnAndSave(_data, [&] { fs::remove_all(_data); }); });
    ASSERT_EQ(run.status & ~kSaved, 0) << run.output;
    EXPECT_NE(run.status & kSaved, 0) << "the progress in memory was not written back";
    auto record = SaveGameData::FromJson(ReadFile(_save), nullptr);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Coin, ProgressRecord().Coin + 1);
    EXPECT_EQ(record->OwnShopItemArray, ProgressRecord().OwnShopItemArray);
    EXPECT_NE(ReadFile(_data / "Debug.dat").find("made it again"), std::string::npos)
        << "no log line says what happened";
}

// A tmpfs only this test's child sees: full, or read-only, with the player's progress already on it.
TEST_F(DiskFaultsTest, FullAndReadOnlyDisksKeepTheProgress) {
    struct Case {
        const char* name;
        bool readOnly;
        bool withSave;
    };
    const Case cases[] = {
        {"full disk", false, true},
        {"read-only disk", true, true},
        {"read-only disk on first launch", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path mount =
            _dir.path() / (std::string("mnt-") + (c.readOnly ? "ro" : "full") + (c.withSave ? "" : "-new"));
        const fs::path copied = _dir.path() / (mount.filename().string() + "-after");
        std::string whyNot;
        std::optional<int> outcome = RunWithPrivateMounts(
            [&]() -> int {
                std::string why;
                if (!MountTmpfs(mount, 64, &why)) return 100;
                if (c.withSave) PlaceProgress(mount);
                if (c.readOnly && !RemountReadOnly(mount, &why)) return 101;
                if (!c.readOnly) FillDisk(mount);
                int result = LaunchEarnAndSave(mount);
                fs::create_directories(copied);
                std::error_code ec;
                for (const auto& entry : fs::directory_iterator(mount, ec))
                    if (entry.path().filename().string().rfind("GameData.dat", 0) == 0)
                        fs::copy(entry.path(), copied / entry.path().filename(), ec);
                return result;
            },
            &whyNot);
        if (!outcome) GTEST_SKIP() << "no private tmpfs on this machine (" << whyNot << ")";
        ASSERT_LT(*outcome, 100) << "could not set the disk up";
        EXPECT_EQ(*outcome & kSaved, 0);
        EXPECT_EQ(*outcome & kHacked, 0);
        EXPECT_EQ(TemporariesOf(copied / "GameData.dat"), std::vector<std::string>{});
        if (c.withSave) {
            EXPECT_EQ(*outcome & kProgressLostInMemory, 0);
            EXPECT_EQ(ReadFile(copied / "GameData.dat"), _original);
        } else {
            EXPECT_FALSE(fs::exists(copied / "GameData.dat"));
        }
    }
}

// ---- the whole game, headless, on the same faults ---------------------------------------------------

class GameOnBadDiskTest : public DiskFaultsTest {
  protected:
    // Whether the game as built writes its save on its own within a short session; until the game scene
    // saves, the checks of the log line have nothing to look at.
    static bool GameSavesOnItsOwn() {
        static const bool saves = [] {
            TempDir probe;
            RunGame(probe.str(), "", 8);
            return fs::exists(probe.path() / "GameData.dat");
        }();
        return saves;
    }
};

TEST_F(GameOnBadDiskTest, GameRunsOnAndTheProgressStaysWhole) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> arrange;
        std::function<void()> inChild;
        const char* logMentions;  // what the log line names, once the game saves
    };
    const Case cases[] = {
        {"files limited to 1 KB", {}, [] { LimitFileSize(1024); }, "progress not saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_data);
        fs::create_directories(_data);
        PlaceProgress(_data);
        if (c.arrange) c.arrange(_data);
        const fs::path report = _dir.path() / "report.json";
        fs::remove(report);
        ProcessResult run = RunGame(_data.string(), report.string(), 8, {}, {}, c.inChild);
        ASSERT_FALSE(run.timedOut) << "the game hung";
        EXPECT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
        auto r = ReadJson(report);
        ASSERT_TRUE(r) << "no report\n" << run.output;
        EXPECT_GT((*r)["frames"].get<int>(), 0);
        ExpectProgressKept(_save, _original);
        if (GameSavesOnItsOwn()) {
            EXPECT_TRUE(Mentions(run, _data, c.logMentions)) << run.output;
            EXPECT_GT((*r)["errors"].get<int>(), 0) << "a failed save was not counted as an error";
        }
    }
}

TEST_F(GameOnBadDiskTest, SaveFilePlaceTakenByAFolderLeavesItAlone) {
    fs::create_directories(_save / "keep");
    WriteFile(_save / "keep" / "note.txt", "mine");
    ProcessResult run = RunGame(_data.string(), (_dir.path() / "report.json").string(), 8);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadFile(_save / "keep" / "note.txt"), "mine");
    EXPECT_TRUE(ReadJson(_dir.path() / "report.json"));
}

TEST_F(GameOnBadDiskTest, DataFolderThatIsAFileIsRefusedClearly) {
    const fs::path file = _dir.path() / "not-a-folder";
    WriteFile(file, "a file");
    ProcessResult run = RunGame(file.string(), "", 1);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--data-dir"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(file), "a file");
}

TEST_F(GameOnBadDiskTest, FullOrReadOnlyTmpfsUnderTheWholeGame) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        const fs::path mount = _dir.path() / (readOnly ? "game-ro" : "game-full");
        const fs::path copied = _dir.path() / (mount.filename().string() + "-after");
        const fs::path report = _dir.path() / (mount.filename().string() + "-report.json");
        std::string whyNot;
        std::optional<int> status = RunWithPrivateMounts(
            [&]() -> int {
                std::string why;
                if (!MountTmpfs(mount, 64, &why)) return 100;
                PlaceProgress(mount);
                if (readOnly && !RemountReadOnly(mount, &why)) return 101;
                if (!readOnly) FillDisk(mount);
                ProcessResult run = RunGame(mount.string(), report.string(), 8);
                fs::create_directories(copied);
                WriteFile(copied / "output.txt", run.output);
                std::error_code ec;
                fs::copy(mount / "GameData.dat", copied / "GameData.dat", ec);
                fs::copy(mount / "Debug.dat", copied / "Debug.dat", ec);
                return run.timedOut ? 102 : run.status;
            },
            &whyNot);
        if (!status) GTEST_SKIP() << "no private tmpfs on this machine (" << whyNot << ")";
        EXPECT_EQ(*status, 0) << ReadFile(copied / "output.txt");
        ExpectProgressKept(copied / "GameData.dat", _original);
        EXPECT_TRUE(ReadJson(report)) << "no report";
        if (GameSavesOnItsOwn()) {
            ProcessResult shown{0, 0, false, ReadFile(copied / "output.txt")};
            EXPECT_TRUE(Mentions(shown, copied, "progress not saved")) << shown.output;
        }
    }
}

// The folder vanishes while the bot plays, just after the game's first save (so the progress is in
// memory); the game plays on and its next save brings the folder back with that progress.
TEST_F(GameOnBadDiskTest, DataFolderRemovedDuringPlay) {
    PlaceProgress(_data);
    const fs::path report = _dir.path() / "report.json";
    std::atomic<bool> done{false}, removed{false};
    std::thread remover([&] {
        while (!done) {
            std::error_code ec;
            if (fs::is_regular_file(_save, ec) && ReadFile(_save) != _original) {
                fs::remove_all(_data, ec);
                removed = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    ProcessResult run = RunGame(_data.string(), report.string(), 120, {"--autoplay"});
    done = true;
    remover.join();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(ReadJson(report));
    if (!removed) {
        EXPECT_FALSE(GameSavesOnItsOwn()) << "the game saved but the folder was never removed";
        return;
    }
    ASSERT_TRUE(fs::is_regular_file(_save)) << "no save after the folder was removed\n" << run.output;
    auto record = SaveGameData::FromJson(ReadFile(_save), nullptr);
    ASSERT_TRUE(record);
    EXPECT_EQ(SaveGameController::ContentDigest(ReadFile(_save)), record->HashOfContents);
    // The bot plays on with the progress, so it can only have grown: not a fresh save.
    const SaveGameData progress = ProgressRecord();
    EXPECT_GT(record->GamePlayCounter, progress.GamePlayCounter);
    EXPECT_GE(record->HighScore, progress.HighScore);
    for (int i = 0; i < kShopItemCount; ++i)
        if (progress.OwnShopItemArray[i]) {
            EXPECT_TRUE(record->OwnShopItemArray[i]) << "item " << i;
        }
}

}  // namespace
}  // namespace floe::test
