// Files planted or broken in the data folder by someone who wants the game to lose the player's progress
// or to write where it should not: saves that exist but cannot be read, links under the names the game
// writes, devices and pipes where a file is expected, and saves built to cost gigabytes to parse. All on
// the real file system; tests run as root, so every fault here stops root too.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

bool IsFifo(const fs::path& p) {
    std::error_code ec;
    return fs::is_fifo(fs::symlink_status(p, ec));
}

class HostileFilesTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(_dir.str());
        _save = _dir.path() / "GameData.dat";
        _victim = _other.path() / "precious.txt";
        WriteFile(_victim, "someone else's file\n");
        _progress = SignedSaveText(ProgressRecord());
        engine::Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::Log::SetEchoToStderr(true);
        EngineFixture::TearDown();
    }
    SaveGameController* Launch() {
        if (_controller) {
            engine::SceneObject::Destroy(_controller->sceneObject());
            _engine->FlushDestroyed();
        }
        _controller = engine::SceneObject::Create("Save")->AddComponent<SaveGameController>();
        return _controller;
    }

    TempDir _dir;
    TempDir _other;  // outside the data folder: what planted links point at
    fs::path _save;
    fs::path _victim;
    std::string _progress;
    SaveGameController* _controller = nullptr;
};

// A save the game cannot read is the player's progress all the same: it is never written over, not at
// launch and not at the next save, and nothing is moved or made in its place.
TEST_F(HostileFilesTest, ASaveThatCannotBeReadIsKeptAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> during;  // around the launch only
        std::function<void()> after;
    };
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    const Case cases[] = {
        {"too many open files", [&] { WriteFile(_save, _progress); },
         [&] {
             rlimit none = files;
             none.rlim_cur = 0;  // every open fails with EMFILE, as when the process ran out
             ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
         },
         [&] { ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(_save.c_str(), 0644), 0); }, {}, {}},
        {"a link to the progress elsewhere",
         [&] {
             WriteFile(_victim, _progress);
             fs::create_symlink(_victim, _save);
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers' runtime opens a pipe to check each virtual call's object, so with no file
        // descriptor left it reports every call as a bad one; the plain builds cover this case.
        if (c.during) continue;
#endif
        fs::remove_all(_dir.path());
        fs::create_directories(_dir.path());
        WriteFile(_victim, "someone else's file\n");
        c.arrange();
        const auto before = fs::symlink_status(_save).type();
        const std::string victimBefore = ReadFile(_victim);
        if (c.during) c.during();
        SaveGameController* save = Launch();
        if (c.after) c.after();
        EXPECT_TRUE(save->FileKept());
        EXPECT_FALSE(save->Hacked()) << "the player did nothing wrong";
        // Play goes on; the next pickup asks for a save.
        save->SaveGameData().Coin += 1;
        EXPECT_FALSE(save->SaveGame()) << "a save was written over the unread file";
        EXPECT_EQ(fs::symlink_status(_save).type(), before);
        if (fs::is_regular_file(fs::symlink_status(_save))) {
            EXPECT_EQ(ReadFile(_save), _progress);
        }
        EXPECT_EQ(ReadFile(_victim), victimBefore);
        EXPECT_FALSE(fs::exists(_dir.path() / "GameData.dat.damaged"));
        EXPECT_EQ(TemporariesOf(_save), std::vector<std::string>{});
    }
}

// A save built to cost memory and time (megabytes of nested brackets) is set aside as a damaged one
// without being parsed, so the launch stays small; the same goes for deep nesting in a small file.
TEST_F(HostileFilesTest, SavesPastTheSizeOrNestingBoundAreSetAsideUnparsed) {
    for (size_t size : {size_t{20} << 20, size_t{200} << 10}) {
        SCOPED_TRACE(size);
        fs::remove_all(_dir.path());
        fs::create_directories(_dir.path());
        // A record whose last member is one deep list; with a digest that matches, so only its shape is
        // wrong.
        const std::string opening = _progress.substr(0, _progress.rfind('}')) + ", \"Extra\": ";
        const size_t depth = (size - opening.size()) / 2;
        std::string text = opening + std::string(depth, '[') + std::string(depth, ']') + "}";
        WriteFile(_save, text);
        ProcessResult run = RunForked([&] {
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            SaveGameController* save = Launch();
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            const long grewKb = after.ru_maxrss - before.ru_maxrss;
            if (save->SaveGameData().Coin != 0) return 3;  // the fresh save, not the planted one
            return grewKb < 64 * 1024 ? 0 : 4;             // parsing it takes hundreds of megabytes
        });
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(ReadFile(_dir.path() / "GameData.dat.damaged"), text) << "kept as it was, for recovery";
    }
}

// Links planted under the names the game writes make it write nowhere but its own files.
TEST_F(HostileFilesTest, LinksPlantedUnderTheGamesNamesAreNeverWrittenThrough) {
    const std::string victim = ReadFile(_victim);
    auto debugFile = [] {
        return engine::SceneObject::Create("Debug")->AddComponent<DebugFile>(DebugFile::Def{3});
    };

    SCOPED_TRACE("GameData.dat.tmp");
    WriteFile(_save, _progress);
    fs::create_symlink(_victim, _dir.path() / "GameData.dat.tmp");
    SaveGameController* save = Launch();
    save->SaveGameData().Coin = 99;
    EXPECT_TRUE(save->SaveGame());
    EXPECT_EQ(ReadFile(_victim), victim);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(_save)));
    EXPECT_EQ(SaveGameData::FromJson(ReadFile(_save), nullptr)->Coin, 99);

    struct LogCase {
        const char* name;
        const char* link;
        int messages;  // enough to make the log trim itself through Debug.dat.tmp
    };
    const LogCase logCases[] = {{"Debug.dat", "Debug.dat", 1}, {"Debug.dat.tmp", "Debug.dat.tmp", 6}};
    for (const LogCase& c : logCases) {
        SCOPED_TRACE(c.name);
        fs::remove(_dir.path() / "Debug.dat");
        fs::create_symlink(_victim, _dir.path() / c.link);
        DebugFile* log = debugFile();
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < c.messages; ++i)
            log->Log("message " + std::to_string(i), DebugFile::LogType::Log);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFile(_victim), victim) << "written through " << c.link;
        if (std::string(c.link) == "Debug.dat") {
            EXPECT_NE(said.find("is a link, not a regular file"), std::string::npos) << said;
            EXPECT_TRUE(fs::is_symlink(_dir.path() / "Debug.dat")) << "the link itself is left alone";
        } else {
            EXPECT_EQ(ReadFile(_dir.path() / "Debug.dat").find("message 0"), std::string::npos) << "trimmed";
        }
        fs::remove(_dir.path() / c.link);
        engine::SceneObject::Destroy(log->sceneObject());
        _engine->FlushDestroyed();
    }
}

// The one writer refuses every target that is not a regular file, and says why.
TEST(FileWriterTest, RefusesTargetsThatAreNotRegularFiles) {
    TempDir dir;
    const fs::path target = dir.path() / "precious.txt";
    WriteFile(target, "keep");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a link", [&](const fs::path& p) { fs::create_symlink(target, p); }, "is a link"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "device, pipe"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir.path() / c.name;
        c.make(p);
        const auto kind = fs::symlink_status(p).type();
        engine::FileResult written = engine::FileIO::WriteTextAtomically(p.string(), "overwritten");
        EXPECT_FALSE(written.ok);
        EXPECT_NE(written.error.find(c.says), std::string::npos) << written.error;
        EXPECT_EQ(fs::symlink_status(p).type(), kind) << "replaced";
        engine::FileResult appended = engine::FileIO::AppendText(p.string(), "appended");
        EXPECT_FALSE(appended.ok);
        EXPECT_EQ(ReadFile(target), "keep");
    }
    // A device node as root: /dev/full's own numbers, in a folder of ours.
    const fs::path device = dir.path() / "full";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        EXPECT_FALSE(engine::FileIO::WriteTextAtomically(device.string(), "x").ok);
        EXPECT_TRUE(fs::is_character_file(device)) << "the device node was replaced by a file";
    }
}

// The writer's temporary file has a fresh name every time: nothing planted under the old fixed name or
// under a name of its pattern is opened, followed, replaced or removed, and no temporary is left behind.
// At launch only regular files of its own pattern are cleared away.
TEST(FileWriterTest, TemporaryFilesAreFreshAndWhatIsPlantedIsLeftAlone) {
    TempDir dir;
    const fs::path target = dir.path() / "GameData.dat";
    const fs::path victim = dir.path() / "precious.txt";
    WriteFile(victim, "keep");
    fs::create_directory(dir.path() / "GameData.dat.tmp");
    WriteFile(dir.path() / "GameData.dat.tmp" / "inside", "mine");
    fs::create_symlink(victim, dir.path() / "GameData.dat.tmp.aaaaaa");
    fs::create_directory(dir.path() / "GameData.dat.tmp.bbbbbb");
    WriteFile(dir.path() / "GameData.dat.tmp.cccccc", "a leftover of a crash");
    WriteFile(dir.path() / "GameData.dat.tmp.dd", "not of the pattern");
    WriteFile(dir.path() / "Other.dat.tmp.eeeeee", "another file's");
    std::vector<std::string> planted = TemporariesOf(target);
    std::sort(planted.begin(), planted.end());

    for (int i = 0; i < 50; ++i) {
        engine::FileResult written = engine::FileIO::WriteTextAtomically(target.string(), std::to_string(i));
        ASSERT_TRUE(written.ok) << written.error;
    }
    EXPECT_EQ(ReadFile(target), "49");
    std::vector<std::string> after = TemporariesOf(target);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, planted) << "a temporary was left, or something planted was removed";
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "GameData.dat.tmp.aaaaaa"));
    EXPECT_EQ(ReadFile(dir.path() / "GameData.dat.tmp" / "inside"), "mine");

    EXPECT_EQ(engine::FileIO::RemoveLeftoverTemporaries(target.string()), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "GameData.dat.tmp.cccccc")) << "our own leftover stays";
    EXPECT_TRUE(fs::is_symlink(dir.path() / "GameData.dat.tmp.aaaaaa")) << "a link is not ours to remove";
    EXPECT_TRUE(fs::is_directory(dir.path() / "GameData.dat.tmp.bbbbbb"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "GameData.dat.tmp"));
    EXPECT_TRUE(fs::exists(dir.path() / "GameData.dat.tmp.dd"));
    EXPECT_TRUE(fs::exists(dir.path() / "Other.dat.tmp.eeeeee"));
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_EQ(ReadFile(target), "49");
}

// ---- the whole game ----------------------------------------------------------------------------------

class HostileFilesGameTest : public ::testing::Test {
  protected:
    TempDir _dir;
    TempDir _other;
};

// The bot takes the game through the gate into play, where the save is opened and asked to save again.
TEST_F(HostileFilesGameTest, APipeWhereTheSaveGoesNeitherHangsTheGameNorIsReplaced) {
    const fs::path data = _dir.path() / "data";
    fs::create_directories(data);
    ASSERT_EQ(::mkfifo((data / "GameData.dat").c_str(), 0644), 0);
    const fs::path report = _dir.path() / "report.json";
    ProcessResult run = RunGame(data.string(), report.string(), 8, {"--autoplay"});
    ASSERT_FALSE(run.timedOut) << "the game waited on the pipe";
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(IsFifo(data / "GameData.dat")) << "the pipe was replaced by a fresh save";
    EXPECT_EQ(TemporariesOf(data / "GameData.dat"), std::vector<std::string>{});
    EXPECT_TRUE(Mentions(run, data, "GameData.dat is a device, pipe or socket, not a regular file"))
        << "the game never opened its save\n"
        << run.output;
    EXPECT_TRUE(Mentions(run, data, "kept as it is")) << run.output;
    auto r = ReadJson(report);
    ASSERT_TRUE(r);
    EXPECT_GT((*r)["frames"].get<int>(), 0);
}

TEST_F(HostileFilesGameTest, TheReportIsNotWrittenThroughALinkPlantedAsItsTemporaryFile) {
    const fs::path victim = _other.path() / "precious.txt";
    WriteFile(victim, "keep");
    const fs::path report = _dir.path() / "r.json";
    fs::create_symlink(victim, _dir.path() / "r.json.tmp");
    ProcessResult run = RunGame((_dir.path() / "data").string(), report.string(), 1);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_TRUE(ReadJson(report)) << run.output;
}

// Output files onto something that is not a regular file fail loudly before play, and leave it as it is.
TEST_F(HostileFilesGameTest, OutputsOntoDevicesPipesOrLinksFailWithAMessage) {
    const fs::path victim = _other.path() / "precious.txt";
    WriteFile(victim, "keep");
    struct Case {
        const char* option;
        const char* name;
        std::function<bool(const fs::path&)> make;
    };
    const Case cases[] = {
        {"--report", "full.json",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; }},
        {"--screenshot", "full.png",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; }},
        {"--report", "pipe.json", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"--screenshot", "link.png",
         [&](const fs::path& p) {
             fs::create_symlink(victim, p);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.name);
        const fs::path target = _dir.path() / c.name;
        if (!c.make(target)) {
            ADD_FAILURE() << "could not make " << c.name;
            continue;
        }
        const auto kind = fs::symlink_status(target).type();
        ProcessResult run = RunGame((_dir.path() / "data").string(), "", 1, {c.option, target.string()});
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.option), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("not a regular file"), std::string::npos) << run.output;
        EXPECT_EQ(fs::symlink_status(target).type(), kind);
        EXPECT_EQ(ReadFile(victim), "keep");
    }
}

}  // namespace
}  // namespace floe::test
