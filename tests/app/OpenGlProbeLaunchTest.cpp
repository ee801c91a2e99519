// The window's OpenGL probe as a player's launch meets it: the real executable in a window (SDL's dummy
// video driver, or an X server from xvfb-run where the machine has one), its data folder, its report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/RendererProbeCache.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

struct Launch {
    int status = -1;
    std::string out;  // stdout and stderr together
    nlohmann::json report;
};

// Runs `command` (a shell line) and reads the report it was told to write into `report`.
Launch RunShell(const std::string& command, const fs::path& report = {}) {
    Launch l;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return l;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        l.out.append(buf, n);
    const int raw = pclose(p);
    l.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!report.empty() && fs::exists(report))
        l.report = nlohmann::json::parse(ReadFile(report), nullptr, false);
    return l;
}

// A launch in a window (not --headless) of a few frames, with `probe` as the OpenGL probe's command
// (empty: the game's own).
Launch LaunchWindow(const fs::path& dataDir, const std::string& probe, const std::string& extra = "") {
    const fs::path report = dataDir / "report.json";
    fs::remove(report);
    std::string env = probe.empty() ? "" : "FLOE_OPENGL_PROBE='" + probe + "' ";
    return RunShell(env + FLOEFIGHT_EXE + " --frames 5 --offline --data-dir " + dataDir.string() +
                        " --report " + report.string() + " " + extra,
                    report);
}

std::optional<bool> Remembered(const fs::path& dataDir, const std::string& videoDriver) {
    return engine::RendererProbeCache::RecallSoftwareGl(
        (dataDir / "RendererProbe.json").string(), videoDriver, static_cast<int64_t>(std::time(nullptr)));
}

// A probe that crashes, hangs or answers nonsense costs the launch nothing: the game draws with SDL's
// software renderer, says what happened in one line, and remembers "no usable OpenGL" so that the next
// launch does not probe at all. The game's own probe (this executable as the child) answers too.
TEST(OpenGlProbeLaunch, FailedProbesMeanTheSoftwareRendererAndAreRemembered) {
    struct Case {
        const char* what;
        std::string probe;
        std::string extra;
        const char* says;
    };
    const Case cases[] = {
        {"crash", "kill -SEGV $$", "", "The OpenGL probe failed: it crashed"},
        {"hang", "sleep 60", "", "The OpenGL probe failed: it did not answer within 5.0 s"},
        {"nonsense", "echo Segmentation fault", "",
         "The OpenGL probe failed: it answered 'Segmentation fault'"},
        // SDL's dummy video driver has no accelerated renderer: the game's own child says so.
        {"the game's own probe", "", "--verbose", "OpenGL probe: no accelerated renderer"},
    };
    for (const Case& k : cases) {
        TempDir dir;
        const Launch first = LaunchWindow(dir.path(), k.probe, k.extra);
        ASSERT_EQ(first.status, 0) << k.what << ": " << first.out;
        ASSERT_TRUE(first.report.is_object()) << k.what << ": " << first.out;
        EXPECT_EQ(first.report["renderer"], "software") << k.what;
        EXPECT_EQ(first.report["rendererProbed"], true) << k.what;
        EXPECT_NE(first.out.find(k.says), std::string::npos) << k.what << " said: " << first.out;
        EXPECT_EQ(Remembered(dir.path(), "dummy"), true) << k.what;

        // Reused: the next launch runs no probe (this one would leave a mark).
        const fs::path mark = dir.path() / "probed";
        const Launch second = LaunchWindow(dir.path(), "touch " + mark.string() + "; echo usable gl");
        ASSERT_EQ(second.status, 0) << k.what << ": " << second.out;
        EXPECT_EQ(second.report["rendererProbed"], false) << k.what;
        EXPECT_FALSE(fs::exists(mark)) << k.what << ": the remembered finding was probed again";
    }
}

// A probe that finds usable OpenGL is remembered as such; only the next launch draws with it (the
// dummy driver has none, so that launch falls back to the software renderer).
TEST(OpenGlProbeLaunch, UsableOpenGlIsRememberedForTheNextLaunch) {
    TempDir dir;
    const Launch first = LaunchWindow(dir.path(), "echo usable opengl on a test GPU", "--verbose");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.report["renderer"], "software") << "the first launch never waits for the probe";
    EXPECT_NE(first.out.find("OpenGL probe: opengl on a test GPU is usable"), std::string::npos) << first.out;
    EXPECT_EQ(Remembered(dir.path(), "dummy"), false);
    const Launch second = LaunchWindow(dir.path(), "echo none");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(second.report["rendererProbed"], false);
    EXPECT_EQ(second.report["renderer"], "software");
}

// Under a real X server, whose only OpenGL is Mesa's llvmpipe: a first launch probes in its child and
// keeps none of llvmpipe's threads or memory, so it holds as many threads and as much memory as a
// later one; the finding is remembered. A finding of usable OpenGL that has since become a software one
// is found out in the launch and put right.
TEST(OpenGlProbeLaunch, UnderXAFirstLaunchHoldsNoSoftwareGlThreads) {
    if (RunShell("command -v xvfb-run && command -v Xvfb").status != 0)
        GTEST_SKIP() << "no xvfb-run here (apt-get install -y xvfb xauth): the launch under X is not tested";
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    // Under the sanitizers: libdbus, which SDL's X11 driver starts, keeps a buffer for the process's life.
    const fs::path suppressions = dir.path() / "lsan.supp";
    WriteFile(suppressions, "leak:libdbus-1.so\n");
    const std::string game =
        std::string(FLOEFIGHT_EXE) + " --frames 30 --offline --data-dir " + data.string() + " --report ";
    const std::string launch =
        "env -u SDL_VIDEODRIVER LP_NUM_THREADS=8 LSAN_OPTIONS=suppressions=" + suppressions.string() + " " +
        game;
    // The stale finding loads llvmpipe into the game on purpose; Mesa's own leaks are not the game's.
    const std::string staleLaunch =
        "env -u SDL_VIDEODRIVER LP_NUM_THREADS=8 ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 " + game;
    // Three launches on one server: first, later, and later with a stale "usable" finding.
    const fs::path stale = dir.path() / "stale.json";
    WriteFile(stale, "{\"videoDriver\": \"x11\", \"softwareGl\": false, \"probedAt\": " +
                         std::to_string(std::time(nullptr)) + "}");
    const std::string script = launch + (dir.path() / "first.json").string() + " && cp " + data.string() +
                               "/RendererProbe.json " + (dir.path() / "after_first.json").string() + " && " +
                               launch + (dir.path() / "later.json").string() + " && cp " + stale.string() +
                               " " + data.string() + "/RendererProbe.json && " + staleLaunch +
                               (dir.path() / "stale_run.json").string();
    Launch x = RunShell("xvfb-run -a -s '-screen 0 540x1000x24' sh -c '" + script + "'");
    if (x.status != 0 && x.out.find("Xvfb failed to start") != std::string::npos)
        x = RunShell("xvfb-run -a -s '-screen 0 540x1000x24' sh -c '" + script +
                     "'");  // a display taken meanwhile
    ASSERT_EQ(x.status, 0) << x.out;
    auto report = [&](const char* name) {
        return nlohmann::json::parse(ReadFile(dir.path() / name), nullptr, false);
    };
    const nlohmann::json first = report("first.json"), later = report("later.json"),
                         staleRun = report("stale_run.json");
    ASSERT_TRUE(first.is_object() && later.is_object() && staleRun.is_object()) << x.out;

    EXPECT_EQ(first["rendererProbed"], true);
    EXPECT_EQ(later["rendererProbed"], false);
    EXPECT_EQ(first["renderer"], "software");
    EXPECT_EQ(later["renderer"], "software");
    EXPECT_EQ(engine::RendererProbeCache::RecallSoftwareGl((dir.path() / "after_first.json").string(), "x11",
                                                           static_cast<int64_t>(std::time(nullptr))),
              true);
    // llvmpipe left in the process would add its eight threads (LP_NUM_THREADS) and tens of megabytes.
    EXPECT_EQ(first["threads"], later["threads"]);
    EXPECT_LT(first["peakRssMB"].get<double>(), later["peakRssMB"].get<double>() + 20.0);

    EXPECT_EQ(staleRun["renderer"], "software");
    EXPECT_NE(x.out.find("usable when last probed but is a software one now"), std::string::npos) << x.out;
    EXPECT_EQ(Remembered(data, "x11"), true) << "the stale finding is put right";
}

}  // namespace
}  // namespace floe::test
