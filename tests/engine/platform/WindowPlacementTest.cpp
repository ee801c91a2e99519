/*
 * Checks how a portrait window is sized and placed on a display, and how its rectangle is saved to
 * and read back from disk. The placement tests are pure tables: each case gives rectangles to
 * Choose or Fit and compares the whole result. The file tests run on a fixture that gives each
 * test its own temporary folder and gathers the warnings logged meanwhile, so they can check both
 * what Load returns and what it reports.
 */
#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WindowPlacementFile.h"
#include "tests/support/TestSupport.h"

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowRect for failures to print readable rectangles.
void PrintTo(const WindowRect& r, std::ostream* os) {
    *os << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
}
}  // namespace engine

namespace floe::test {
namespace {

using engine::WindowPlacement;
using engine::WindowRect;

// Only the decoration height varies; the 9:16 shape and the 90 x 160 minimum that the cases expect
// come from the defaults of Limits.
WindowPlacement::Limits Portrait(int decoration = 0) {
    WindowPlacement::Limits limits;
    limits.decorationHeight = decoration;
    return limits;
}

// The window a display gives: 9:16, as large as its usable area holds, whole, centred.
TEST(WindowPlacement, ChoosesTheLargestPortraitWindowInsideTheUsableArea) {
    struct Case {
        const char* display;
        WindowRect usable;
        int decoration;
        WindowRect window;
    };
    // With a 32-point title bar, 736 - 32 leaves 704 = 44 * 16, so the width is 44 * 9 = 396, x is
    // (1366 - 396) / 2 = 485 and y is 32 + 32 = 64.
    const Case cases[] = {
        // 1366 x 768 laptop with a 32-point top panel: the old 540 x 960 window reached y = -96.
        {"laptop, panel on top", {0, 32, 1366, 736}, 0, {476, 32, 414, 736}},
        {"laptop, room for a title bar", {0, 32, 1366, 736}, 32, {485, 64, 396, 704}},
        {"full HD, dock below", {0, 0, 1920, 1032}, 0, {672, 4, 576, 1024}},
        {"portrait phone-like screen", {0, 0, 1080, 1920}, 0, {0, 0, 1080, 1920}},
        {"second display to the right", {1920, 0, 1280, 1024}, 0, {2272, 0, 576, 1024}},
        {"display above the first", {0, -1080, 1920, 1080}, 0, {658, -1076, 603, 1072}},
        {"tiny: the window's minimum", {0, 0, 80, 120}, 0, {0, 0, 90, 160}},
    };
    for (const Case& c : cases) {
        WindowRect w = WindowPlacement::Choose(c.usable, Portrait(c.decoration));
        EXPECT_EQ(w, c.window) << c.display;
        // Exact in integers, so sizes move in steps of 9 x 16: a usable height of 1032 gives 1024,
        // not 1032.
        EXPECT_EQ(w.width * 16, w.height * 9) << c.display << ": not 9:16";
    }
}

// A remembered window comes back where it was while it fits; otherwise it is pulled inside.
TEST(WindowPlacement, FitsARememberedWindowInsideTodaysDisplay) {
    const WindowRect laptop{0, 32, 1366, 736};
    struct Case {
        const char* what;
        WindowRect remembered;
        WindowRect window;
    };
    // Size is settled before position: 1200 + 300 passes the right edge at 1366, so x becomes
    // 1066, while a window too big for the display shrinks to 414 x 736.
    const Case cases[] = {
        {"fits: kept as it was", {100, 40, 300, 600}, {100, 40, 300, 600}},
        {"a shape of the player's own", {10, 50, 700, 500}, {10, 50, 700, 500}},
        {"off the right edge", {1200, 40, 300, 600}, {1066, 40, 300, 600}},
        {"above the top", {100, -200, 300, 600}, {100, 32, 300, 600}},
        {"from a bigger display", {0, 0, 1080, 1920}, {0, 32, 414, 736}},
        {"smaller than the minimum", {10, 40, 20, 20}, {10, 40, 90, 160}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::Fit(c.remembered, laptop, Portrait()), c.window) << c.what;
}

class WindowPlacementFileTest : public ::testing::Test {
  protected:
    WindowPlacementFileTest()
        : _id(engine::Log::Subscribe([this](const engine::LogEvent& e) {
              if (e.kind == engine::LogKind::Warning) warnings.push_back(std::string(e.message));
          })) {}
    // The subscribed lambda holds this, so it must be gone before the members it writes to are
    // destroyed.
    ~WindowPlacementFileTest() override { engine::Log::Unsubscribe(_id); }
    TempDir dir;
    // Built from dir, which must therefore be declared first.
    std::string file = dir.str() + "/Window.json";
    std::vector<std::string> warnings;

  private:
    // Declared last so that warnings already exists when the constructor subscribes.
    int _id;
};

TEST_F(WindowPlacementFileTest, SavedPlacementComesBackAndLeavesNoTemporaryFile) {
    EXPECT_FALSE(engine::WindowPlacementFile::Load(file)) << "nothing saved yet";
    // A negative x is valid, as on a display left of the first, and must survive the round trip.
    const WindowRect saved{-640, 12, 450, 800};
    ASSERT_TRUE(engine::WindowPlacementFile::Save(file, saved));
    EXPECT_EQ(engine::WindowPlacementFile::Load(file), saved);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Window.json"});
    EXPECT_TRUE(warnings.empty());
}

TEST_F(WindowPlacementFileTest, ADamagedFileIsIgnoredWithAWarningNamingIt) {
    const char* damaged[] = {
        "",
        "{\"x\": 1, \"y\": 2, \"width\": 450",
        "[1, 2, 450, 800]",
        "{\"x\": 1, \"y\": 2, \"width\": 450}",
        "{\"x\": 1, \"y\": 2, \"width\": \"450\", \"height\": 800}",
        "{\"x\": 1, \"y\": 2, \"width\": 450.5, \"height\": 800}",
        "{\"x\": 1, \"y\": 2, \"width\": 0, \"height\": 800}",
        "{\"x\": 1, \"y\": 2, \"width\": 450, \"height\": -800}",
        "{\"x\": 1e12, \"y\": 2, \"width\": 450, \"height\": 800}",
        "{\"x\": 99999999999, \"y\": 2, \"width\": 450, \"height\": 800}",
    };
    // One file is overwritten for every case, and the warnings are cleared so that each text must
    // produce exactly one of its own.
    for (const char* text : damaged) {
        WriteFile(file, text);
        warnings.clear();
        EXPECT_FALSE(engine::WindowPlacementFile::Load(file)) << text;
        // Stops the test on a mismatch, since the next line reads warnings[0].
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_NE(warnings[0].find("Window.json"), std::string::npos) << warnings[0];
    }
}

}  // namespace
}  // namespace floe::test
