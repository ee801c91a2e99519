#include "engine/platform/OpenGlProbe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::OpenGlProbe;
using Finding = OpenGlProbe::Finding;

std::vector<std::string> Shell(const std::string& script) {
    return {"/bin/sh", "-c", script};
}

// Whether the process whose id the script wrote into `file` has ended (gone, or a zombie nobody has
// reaped yet), given a moment for the kill to land.
bool ProcessEnded(const std::filesystem::path& file) {
    const std::string text = ReadFile(file);
    if (text.empty()) return false;
    const std::filesystem::path stat = "/proc/" + std::to_string(std::stol(text)) + "/stat";
    for (int i = 0; i < 200; ++i) {
        const std::string line = ReadFile(stat);
        const size_t close = line.rfind(')');
        if (line.empty() || (close != std::string::npos && line.compare(close, 3, ") Z") == 0)) return true;
        usleep(10 * 1000);
    }
    return false;
}

// Every way a child can answer, or fail to: only a whole answer line of an exit with status 0 counts;
// a crash, a hang, an error status or nonsense is "no usable OpenGL", said so in the detail.
TEST(OpenGlProbeTest, OnlyAWholeAnswerOfACleanExitCounts) {
    struct Case {
        const char* what;
        std::vector<std::string> command;
        Finding finding;
        const char* detail;  // a part of detail()
    };
    const Case cases[] = {
        {"software GL", Shell("echo 'software opengl on llvmpipe (LLVM 15)'"), Finding::SoftwareGl,
         "opengl on llvmpipe (LLVM 15)"},
        {"usable GL", Shell("echo 'usable opengl on Radeon'"), Finding::UsableGl, "opengl on Radeon"},
        {"no GL", Shell("echo 'none no accelerated renderer'"), Finding::NoGl, "no accelerated renderer"},
        {"crash", Shell("kill -SEGV $$"), Finding::Failed, "crashed"},
        {"crash after its answer", Shell("echo 'usable opengl'; kill -ABRT $$"), Finding::Failed, "crashed"},
        {"error status", Shell("exit 3"), Finding::Failed, "status 3"},
        {"answer then error status", Shell("echo 'usable opengl'; exit 4"), Finding::Failed, "status 4"},
        {"nonsense", Shell("echo hello"), Finding::Failed, "answered 'hello'"},
        {"a word without its detail", Shell("echo usable"), Finding::Failed, "answered 'usable'"},
        {"binary nonsense", Shell("printf 'usable\\001\\002x\\n' | tr u U"), Finding::Failed,
         "answered 'Usable??x'"},
        {"half a line", Shell("printf 'software llvm'"), Finding::Failed, "answered"},
        {"silence", Shell("true"), Finding::Failed, "answered ''"},
        {"hang", Shell("sleep 30"), Finding::Failed, "did not answer within 0.5 s"},
        {"hang with output closed", Shell("exec >&-; sleep 30"), Finding::Failed, "did not answer"},
        {"endless output", Shell("yes software"), Finding::Failed, "more than an answer"},
        {"no such program", {"/nonexistent/floe-probe"}, Finding::Failed, "could not start"},
        {"no command", {}, Finding::Failed, "no probe command"},
    };
    for (const Case& k : cases) {
        std::unique_ptr<OpenGlProbe> probe = OpenGlProbe::Start(k.command, 0.5);
        EXPECT_EQ(probe->Wait(), k.finding) << k.what << ": " << probe->detail();
        EXPECT_NE(probe->detail().find(k.detail), std::string::npos) << k.what << ": " << probe->detail();
        EXPECT_EQ(probe->Poll(), k.finding) << k.what << ": a finding stays";
    }
}

// The game never waits on the probe: Poll answers at once while the child runs, and a child that hangs
// is stopped with everything it started, as is whatever a child that answered left behind.
TEST(OpenGlProbeTest, ChildrenAreStoppedWithWhatTheyStarted) {
    TempDir dir;
    const std::string hung = (dir.path() / "hung.pid").string();
    std::unique_ptr<OpenGlProbe> probe =
        OpenGlProbe::Start(Shell("sleep 30 & echo $! > " + hung + "; wait"), 0.5);
    EXPECT_EQ(probe->Poll(), Finding::Pending);
    EXPECT_EQ(probe->Wait(), Finding::Failed);
    EXPECT_TRUE(ProcessEnded(hung)) << "the hung child's own child was left running";

    const std::string left = (dir.path() / "left.pid").string();
    probe = OpenGlProbe::Start(Shell("sleep 30 & echo $! > " + left + "; echo 'software llvmpipe'"), 5);
    EXPECT_EQ(probe->Wait(), Finding::SoftwareGl) << probe->detail();
    EXPECT_TRUE(ProcessEnded(left)) << "what the child left behind was not stopped";

    // A probe dropped before its answer (the game closing at once) stops its child too.
    const std::string dropped = (dir.path() / "dropped.pid").string();
    probe = OpenGlProbe::Start(Shell("echo $$ > " + dropped + "; exec sleep 30"), 30);
    while (ReadFile(dropped).empty())
        EXPECT_EQ(probe->Poll(), Finding::Pending);
    probe.reset();
    EXPECT_TRUE(ProcessEnded(dropped));
}

}  // namespace
}  // namespace floe::test
