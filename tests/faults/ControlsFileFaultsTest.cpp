// The controls file on disks that refuse the write: full, read-only, or a file size limit. The write
// says it failed and the player's old controls stay whole on disk, with no temporary file left behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/play/input/ControlBindings.h"
#include "game/play/input/ControlsFile.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;
using Action = ControlBindings::Action;

ControlBindings OldControls() {
    ControlBindings b;
    b.Set(Action::Throw, {{SDL_SCANCODE_J, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_X});
    return b;
}

// What the child found, for the parent to judge.
enum Outcome : int { kWriteSaidOk = 1, kOldFileChanged = 2, kTemporaryLeft = 4, kOldFileUnreadable = 8 };

// In the child: the old controls on `folder`, then `sabotage`, then the player's new controls saved.
int SaveOverOldControls(const fs::path& folder, const std::function<void()>& sabotage) {
    engine::Log::SetEchoToStderr(false);
    auto engine = std::make_unique<engine::Engine>();
    engine::Application::SetPersistentDataPath(folder.string());
    const std::string path = (folder / "Controls.json").string();
    if (!ControlsFile::Save(path, OldControls())) return kOldFileUnreadable;
    const std::string before = ReadFile(path);
    sabotage();
    int outcome = 0;
    if (ControlsFile::Save(path, ControlBindings::Defaults())) outcome |= kWriteSaidOk;
    if (ReadFile(path) != before) outcome |= kOldFileChanged;
    if (!TemporariesOf(path).empty()) outcome |= kTemporaryLeft;
    if (ControlsFile::Load(path) != OldControls()) outcome |= kOldFileUnreadable;
    return outcome;
}

class ControlsFileFaultsTest : public ::testing::Test {
  protected:
    TempDir _dir;
};

TEST_F(ControlsFileFaultsTest, AFileSizeLimitKeepsTheOldControls) {
    const fs::path folder = _dir.path() / "data";
    fs::create_directories(folder);
    ProcessResult run = RunForked([&] {
        return SaveOverOldControls(folder, [] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    });
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ControlsFileFaultsTest, FullAndReadOnlyDisksKeepTheOldControls) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only disk" : "full disk");
        const fs::path mount = _dir.path() / (readOnly ? "ro" : "full");
        std::string whyNot;
        std::optional<int> outcome = RunWithPrivateMounts(
            [&]() -> int {
                std::string why;
                if (!MountTmpfs(mount, 64, &why)) return 100;
                return SaveOverOldControls(mount, [&] {
                    if (readOnly)
                        RemountReadOnly(mount, &why);
                    else
                        FillDisk(mount);
                });
            },
            &whyNot);
        if (!outcome) GTEST_SKIP() << "no private tmpfs on this machine (" << whyNot << ")";
        ASSERT_LT(*outcome, 100) << "could not set the disk up";
        EXPECT_EQ(*outcome, 0);
    }
}

}  // namespace
}  // namespace floe::test
