/*
 * Checks the frame-rate label: the text it builds, the colours of its lines, its averaging, and
 * how it moves between panels. Tests with an overlay drive time with RunInterval, after which the
 * label is rewritten and the frame counter starts again from zero. Tests of the text alone call
 * BuildText on a DebugFPS without an overlay and pass in rates, memory and device facts, so the
 * expected strings do not depend on the machine. The readings carry their own colour tags, which
 * is why lines are compared together with their colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/kit/diagnostics/DebugNumberFormat.h"
#include "tests/game/kit/diagnostics/OverlayFixture.h"

namespace floe {
namespace {

using Anchor = DebugController::AnchorType;
using test::FixedDevice;
using test::FixedMemory;

// Tags that open a coloured line, from the best state of a reading to the worst.
const std::string kGood = "<#5BF96FFF>";
const std::string kWarning = "<#ECE058FF>";
const std::string kError = "<#F95B5BFF>";

// The line of the label that starts with `prefix` (after its colour tag), or "".
std::string LineWith(const std::string& text, const std::string& prefix) {
    // Finds the first match anywhere, then widens it to the line breaks on both sides, so the tags
    // before the prefix are part of the result. On a last line without a break, find gives npos
    // and substr stops at the end of the text.
    size_t at = text.find(prefix);
    if (at == std::string::npos) return {};
    size_t start = text.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, text.find('\n', at) - start);
}

class DebugFPSTest : public test::OverlayFixture {};

TEST_F(DebugFPSTest, FiftyEightFramesOverAboutASecondRead57Fps) {
    DebugOverlay o = Build();
    RunInterval(58, 1.02f);
    const std::string text = Label(o.fps->text());
    // 58 / 1.02 is 56.86, shown rounded as 57, while the milliseconds come from the unrounded
    // rate: 1000 / 56.86 is 17.59. Calling rfind with position 0 tests for a prefix.
    EXPECT_EQ(text.rfind("<b>" + kGood + "FPS: 57 [17.59 MS]\n", 0), 0u) << text;
    EXPECT_EQ(o.fps->fpsColor(), kGood);
    EXPECT_EQ(o.fps->frames(), 0);
    EXPECT_NEAR(o.fps->lastInterval(), 1.02, 1e-4);
}

TEST_F(DebugFPSTest, TheLabelShowsTheTextWithoutItsLastLineBreak) {
    DebugOverlay o = Build();
    RunInterval(58, 1.02f);
    const std::string text = Label(o.fps->text());
    // The twelve characters are "DPI: 96]" and the closing tag; BuildText itself leaves a line
    // break between them.
    EXPECT_EQ(text.substr(text.size() - 12), "DPI: 96]</b>") << text;
}

TEST_F(DebugFPSTest, NothingChangesUntilTheIntervalHasPassed) {
    DebugOverlay o = Build();
    Tick(59);  // 0.98 s
    // Frames are counted from the start, but the text waits for the end of the interval.
    EXPECT_EQ(Label(o.fps->text()), "");
    EXPECT_EQ(o.fps->frames(), 59);
}

TEST_F(DebugFPSTest, TheAverageIsTheWholeMeanOfEveryIntervalRateInItsOwnColour) {
    // The mean loses its fraction instead of being rounded: (20.19 + 45.10) / 2 is 32.64 and shows
    // as 32. The milliseconds come from that whole number, 1000 / 32 = 31.25.
    const struct {
        int secondFrames;
        std::string avgLine;
        std::string avgColor;
    } cases[] = {
        // About 20.2 fps, then about 30.4 or 45.1: means of 25.3 and 32.6.
        {31, "AVG: 25 [40 MS]", kWarning},
        {46, "AVG: 32 [31.25 MS]", kGood},
    };
    // Each row needs a fresh overlay, since the average runs on over the intervals of the one it
    // belongs to.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        DebugOverlay o = Build();
        RunInterval(21, 1.04f);
        EXPECT_EQ(LineWith(Label(o.fps->text()), "AVG: "), kWarning + "AVG: 20 [50 MS]");
        RunInterval(c.secondFrames, 1.02f);
        const std::string text = Label(o.fps->text());
        EXPECT_EQ(LineWith(text, "AVG: "), c.avgColor + c.avgLine) << text;
        EXPECT_EQ(o.fps->fpsAvgColor(), c.avgColor);
        EXPECT_EQ(o.fps->framesAvgTick(), 2);
        // The interval's own rate is above 30 either way.
        EXPECT_EQ(o.fps->fpsColor(), kGood);
    }
}

TEST_F(DebugFPSTest, SlowFramesAreErrorsAndMiddlingOnesWarnings) {
    DebugOverlay o = Build();
    // The two lines differ in milliseconds because 1000 / 7.2 is 138.89, but the average is cut to
    // 7 first, and 1000 / 7 is 142.86.
    RunInterval(9, 1.25f);  // 7.2 fps
    EXPECT_EQ(LineWith(Label(o.fps->text()), "FPS: "), "<b>" + kError + "FPS: 7 [138.89 MS]");
    EXPECT_EQ(LineWith(Label(o.fps->text()), "AVG: "), kError + "AVG: 7 [142.86 MS]");
}

TEST_F(DebugFPSTest, MemoryIsColouredByReservedMegabytes) {
    // 25 MB already counts as a warning: the boundary belongs to the worse colour.
    const struct {
        double reservedMB;
        std::string color;
        std::string total;
    } cases[] = {
        {24.99, kGood, "MEM TOTAL: 24.99 MB"},
        {25, kWarning, "MEM TOTAL: 25 MB"},
        {30, kWarning, "MEM TOTAL: 30 MB"},
        {49.999, kWarning, "MEM TOTAL: 50 MB"},  // the colour goes by the reading, the text is rounded
        {80, kError, "MEM TOTAL: 80 MB"},
    };
    DebugFPS fps;
    for (const auto& c : cases) {
        // Sizes go in as bytes, reserved first, then allocated. Both lines take the colour of the
        // reserved amount, so half an allocated megabyte still shows as an error when 80 MB are
        // reserved.
        const std::string text = fps.BuildText(60, 60, {c.reservedMB * 1048576, 0.5 * 1048576}, {});
        EXPECT_EQ(fps.memColor(), c.color) << c.reservedMB;
        EXPECT_EQ(LineWith(text, "MEM TOTAL: "), fps.memColor() + c.total);
        EXPECT_EQ(LineWith(text, "MEM ALLOC: "), fps.memColor() + "MEM ALLOC: .5 MB");
    }
}

TEST_F(DebugFPSTest, ShaderLevelAndGraphicsMemoryForms) {
    // The level is a two-digit number, 45 for 4.5. Values from 10 to 99 are shown with one
    // decimal; 5 and 100 fall outside and give N/A, as does a memory size of zero or less.
    const struct {
        int shaderLevel;
        int vramMB;
        std::string line;
    } cases[] = {
        {45, 0, "GPU: SM: 4.5, VRAM: N/A"},   {5, 2048, "GPU: SM: N/A, VRAM: 2048 MB"},
        {100, -1, "GPU: SM: N/A, VRAM: N/A"}, {10, 1, "GPU: SM: 1.0, VRAM: 1 MB"},
        {99, 0, "GPU: SM: 9.9, VRAM: N/A"},
    };
    DebugFPS::Def def;
    def.gpuSpec = true;
    DebugFPS fps(def);
    for (const auto& c : cases) {
        DebugDeviceFacts device;
        device.graphicsShaderLevel = c.shaderLevel;
        device.graphicsMemorySizeMB = c.vramMB;
        const std::string text = fps.BuildText(60, 60, {}, device);
        EXPECT_NE(text.find(c.line + "\n"), std::string::npos) << text;
    }
}

TEST_F(DebugFPSTest, EveryLineInOrderWithTheDeviceColourAndSize) {
    DebugFPS::Def def;
    def.platform = def.cpuModel = def.gpuModel = def.gpuApi = def.gpuSpec = def.ramSize = def.screenData =
        def.deviceModel = true;
    def.secondaryFontSize = 3.25f;
    DebugFPS bold(def);
    // The average is passed as the whole number 57, which gives 17.54 ms beside 17.59 for the rate
    // of 56.86. Unlike the label, the raw text keeps the break after its last line.
    EXPECT_EQ(bold.BuildText(56.86, 57, FixedMemory(), FixedDevice()),
              "<b>" + kGood + "FPS: 57 [17.59 MS]\n" + kGood + "AVG: 57 [17.54 MS]\n" + kGood +
                  "MEM TOTAL: 12.5 MB\n" + kGood +
                  "MEM ALLOC: 8.25 MB\n"
                  "<#C3C3C3FF><size=3.25>"
                  "OS: Debian GNU/Linux 12 (bookworm) [LinuxPlayer]\n"
                  "CPU: Test CPU [8 cores]\n"
                  "GPU: Test GPU\n"
                  "GPU: OpenGL 4.6 [opengl]\n"
                  "GPU: SM: 4.5, VRAM: N/A\n"
                  "RAM: 16000 MB\n"
                  "SCR: 1920x1080@60Hz [window size: 540x960, DPI: 96]\n"
                  "Model: Test PC\n"
                  "</b>");

    // With a font: no bold tags; without memory or frame lines, only the device part; no RAM line for
    // an unknown size, no DPI for an unknown density.
    def.fontAsset = engine::FontWeight::Medium;
    def.fpsData = def.memory = false;
    // ramSize and screenData stay switched on, so the missing RAM line below comes from the size
    // of zero and not from a switch.
    def.platform = def.cpuModel = def.gpuModel = def.gpuApi = def.gpuSpec = def.deviceModel = false;
    DebugFPS plain(def);
    DebugDeviceFacts unknown = FixedDevice();
    unknown.systemMemorySizeMB = 0;
    unknown.screenDpi = 0;
    EXPECT_EQ(plain.BuildText(60, 60, {}, unknown),
              "<#C3C3C3FF><size=3.25>SCR: 1920x1080@60Hz [window size: 540x960]\n");
}

TEST(DebugNumberFormatTest, PatternsOfTheOverlay) {
    // Halves round away from zero, as 2.5 to 3 and -2.5 to -3. Trailing zeros and a leading zero
    // are dropped, so 0.5 becomes ".5", and a value that rounds to zero leaves no text at all.
    const struct {
        double value;
        std::string whole, twoDecimals;
    } cases[] = {
        {56.8627, "57", "56.86"},
        {17.5862, "18", "17.59"},
        {0.5, "1", ".5"},
        {0.004, "", ""},
        {0, "", ""},
        {3, "3", "3"},
        {2.5, "3", "2.5"},
        {1.105, "1", "1.11"},
        {-2.5, "-3", "-2.5"},
        {1000, "1000", "1000"},
        {9.999, "10", "10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DebugNumberFormat::WholeNumber(c.value), c.whole) << c.value;
        EXPECT_EQ(DebugNumberFormat::TwoDecimals(c.value), c.twoDecimals) << c.value;
    }
    // FloatText keeps the leading zero, and 0.1f must not show the digits of its binary error.
    EXPECT_EQ(DebugNumberFormat::FloatText(4.5f), "4.5");
    EXPECT_EQ(DebugNumberFormat::FloatText(96), "96");
    EXPECT_EQ(DebugNumberFormat::FloatText(0.1f), "0.1");
}

TEST_F(DebugFPSTest, TappingSwapsLeftAndRightAndMovesTheLabel) {
    // The centre anchors have no opposite side and map to themselves.
    const struct {
        Anchor from, to;
    } cases[] = {
        {Anchor::TopLeft, Anchor::TopRight},       {Anchor::TopRight, Anchor::TopLeft},
        {Anchor::BottomLeft, Anchor::BottomRight}, {Anchor::BottomRight, Anchor::BottomLeft},
        {Anchor::TopCenter, Anchor::TopCenter},    {Anchor::BottomCenter, Anchor::BottomCenter},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        DebugOverlayDef def = GameDef();
        def.fps.anchor = c.from;
        DebugOverlay o = Build(def);
        o.fps->ChangeAnchorPosition();
        EXPECT_EQ(o.fps->anchor(), c.to);
        EXPECT_EQ(o.fps->previousAnchor(), c.from);
        EXPECT_EQ(o.fps->rect()->sceneObject()->parent(), o.controller->PanelObject(c.to));
        // Where the anchor maps to itself the label stays in place, so its panel is not expected
        // to hide.
        if (c.from != c.to) {
            EXPECT_FALSE(o.controller->PanelObject(c.from)->activeSelf());
        }
    }
}

TEST_F(DebugFPSTest, ARealTapOnTheLabelMovesIt) {
    StartEvents();
    DebugOverlay o = Build();
    // The label has no text until an interval has passed, so this gives the tap something to hit.
    RunInterval(58, 1.02f);
    Click(CentreOf(*o.fps->rect()));
    EXPECT_EQ(o.fps->anchor(), Anchor::TopRight);
    const engine::Vector2 centre = CentreOf(*o.fps->rect());
    // Right of 270 and above 480 is the top right quarter of the 540x960 window.
    EXPECT_GT(centre.x, 270);
    EXPECT_GT(centre.y, 480);
}

TEST_F(DebugFPSTest, DisabledAtCreationBuildsNothingAndIgnoresCalls) {
    DebugOverlayDef def = GameDef();
    def.overlaysEnabled = false;
    DebugOverlay o = Build(def);
    EXPECT_FALSE(o.fps->isSetUp());
    EXPECT_EQ(engine::SceneObject::Find("Debug FPS"), nullptr);
    // Enabling comes too late: setup was skipped at creation, so no frames are counted and the
    // anchor keeps its starting value.
    o.fps->SetEnabled(true);
    RunInterval(58, 1.02f);
    o.fps->ChangeAnchorPosition();
    EXPECT_EQ(o.fps->anchor(), Anchor::TopLeft);
    EXPECT_EQ(o.fps->frames(), 0);
    for (Anchor a : DebugController::kAnchors)
        EXPECT_FALSE(o.controller->PanelObject(a)->activeSelf());
}

TEST_F(DebugFPSTest, TheLabelKeepsItsFontSize) {
    DebugOverlay o = Build();
    o.fps->text()->SetFontSize(20);
    // A size set from outside lasts only until the next tick, which puts the overlay's own size
    // back.
    Tick();
    EXPECT_FLOAT_EQ(o.fps->text()->fontSize(), 4.5f);
}

}  // namespace
}  // namespace floe
