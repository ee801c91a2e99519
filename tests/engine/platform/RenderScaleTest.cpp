#include "engine/platform/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace floe::test {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kMissed = 2.0 / 60;  // a frame that waited one refresh more
constexpr double kShortWork = 0.002;
constexpr double kPhoneFloor = 0.504;  // 412 x 915 CSS pixels at 2.6, a 540 x 960 view

// Feeds frames of one kind and returns each scale it moved to.
struct Frames {
    engine::RenderScale scale;
    std::vector<double> steps;

    explicit Frames(double floor) { scale.SetFloor(floor); }
    void Run(int count, double interval, double work = kShortWork) {
        for (int i = 0; i < count; ++i)
            if (scale.AddFrame(interval, work)) steps.push_back(scale.scale());
    }
    void RunSeconds(double seconds, double interval) {
        Run(static_cast<int>(std::ceil(seconds / interval)), interval);
    }
};

void ExpectSteps(const std::vector<double>& steps, const std::vector<double>& expected) {
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_DOUBLE_EQ(steps[i], expected[i]) << "step " << i;
}

// A display that cannot keep up at the screen's pixels: down step by step to the floor, never below it,
// and there it stays however late the frames go on.
TEST(RenderScaleTest, FramesMissingTheRefreshStepDownToTheFloorAndNoFurther) {
    Frames f(kPhoneFloor);
    f.Run(600, kMissed);
    // 0.512 would be a step of a few pixels above the floor.
    ExpectSteps(f.steps, {0.8, 0.64, kPhoneFloor});
    EXPECT_DOUBLE_EQ(f.scale.scale(), kPhoneFloor);
}

// Frames that say nothing about the picture's cost leave the scale alone: in budget, one late frame in a
// window, frames whose own code overran (a scene loading), gaps of a hidden page, and the frames right
// after a change (labels laid out again).
TEST(RenderScaleTest, OnlyRepeatedLateFramesWithShortWorkStepDown) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> frames;  // interval, work
        size_t steps;
    };
    auto repeat = [](int n, double interval, double work) {
        return std::vector<std::pair<double, double>>(static_cast<size_t>(n), {interval, work});
    };
    std::vector<Case> cases = {
        {"in budget", repeat(2000, kFrame, kShortWork), 0},
        {"late, own work overran", repeat(200, kMissed * 2, 0.03), 0},
        {"a hidden page's gaps", repeat(200, 1.5, kShortWork), 0},
        {"two late frames, short work", repeat(2, kMissed, kShortWork), 1},
    };
    // One late frame now and then: a window never holds two.
    Case sparse{"one late frame a window", {}, 0};
    for (int i = 0; i < 30; ++i) {
        sparse.frames.emplace_back(kMissed, kShortWork);
        for (int k = 0; k < 60; ++k)
            sparse.frames.emplace_back(kFrame, kShortWork);
    }
    cases.push_back(sparse);
    for (const Case& c : cases) {
        Frames f(kPhoneFloor);
        for (auto [interval, work] : c.frames)
            if (f.scale.AddFrame(interval, work)) f.steps.push_back(f.scale.scale());
        EXPECT_EQ(f.steps.size(), c.steps) << c.what;
    }

    // Right after a step down the next frames are not judged: the two late frames that follow it at once
    // do not take a second step.
    Frames f(kPhoneFloor);
    f.Run(2, kMissed);
    ASSERT_EQ(f.steps.size(), 1u);
    f.Run(2, kMissed);
    EXPECT_EQ(f.steps.size(), 1u);
}

// Calm frames step back up one step at a time; a step up that has to be taken back within its probation
// doubles the wait for the next try, while a later slump does not.
TEST(RenderScaleTest, CalmStepsUpAndAFailedStepUpWaitsTwiceAsLong) {
    Frames f(kPhoneFloor);
    f.Run(14, kMissed);  // two late frames, ten not judged, two more
    ASSERT_DOUBLE_EQ(f.scale.scale(), 0.64);
    f.steps.clear();

    f.RunSeconds(7.5, kFrame);
    EXPECT_TRUE(f.steps.empty()) << "not calm long enough";
    f.RunSeconds(1, kFrame);
    ExpectSteps(f.steps, {0.8});

    // At 0.8 the display cannot keep up: back down within the probation.
    f.Run(20, kFrame);
    f.Run(2, kMissed);
    ExpectSteps(f.steps, {0.8, 0.64});
    EXPECT_DOUBLE_EQ(f.scale.calmSecondsNeeded(), 16);
    f.RunSeconds(12, kFrame);
    EXPECT_EQ(f.steps.size(), 2u) << "the next try waits twice as long";
    f.RunSeconds(5, kFrame);
    ASSERT_EQ(f.steps.size(), 3u);
    EXPECT_DOUBLE_EQ(f.scale.scale(), 0.8);

    // Held past its probation, a later slump steps down without lengthening the wait.
    f.RunSeconds(4, kFrame);
    f.Run(2, kMissed);
    EXPECT_DOUBLE_EQ(f.scale.scale(), 0.64);
    EXPECT_DOUBLE_EQ(f.scale.calmSecondsNeeded(), 16);

    // Calm long enough all the way back to the screen's own pixels, and no further.
    f.RunSeconds(60, kFrame);
    EXPECT_DOUBLE_EQ(f.scale.scale(), 1);
}

// A run in play holds steps up back until it ends, then the step comes at once; steps down are not held.
TEST(RenderScaleTest, AHeldStepUpWaitsForTheReleaseAndStepsDownStillCome) {
    Frames f(kPhoneFloor);
    f.Run(14, kMissed);
    ASSERT_DOUBLE_EQ(f.scale.scale(), 0.64);
    f.steps.clear();

    f.scale.HoldStepUp(true);
    f.RunSeconds(30, kFrame);
    EXPECT_TRUE(f.steps.empty()) << "calm enough, but held";
    f.Run(2, kMissed);
    ExpectSteps(f.steps, {kPhoneFloor});

    f.RunSeconds(30, kFrame);
    f.scale.HoldStepUp(false);
    f.Run(1, kFrame);
    ExpectSteps(f.steps, {kPhoneFloor, 0.64});
}

// A pinned scale holds whatever the frames do, within the floor and 1; the floor raises the scale.
TEST(RenderScaleTest, PinAndFloorBoundTheScale) {
    Frames f(kPhoneFloor);
    EXPECT_TRUE(f.scale.Pin(0.3));
    EXPECT_DOUBLE_EQ(f.scale.scale(), kPhoneFloor) << "a pin below the floor stops at it";
    f.RunSeconds(60, kFrame);
    EXPECT_TRUE(f.steps.empty());
    EXPECT_TRUE(f.scale.Pin(0.7));
    f.Run(100, kMissed);
    EXPECT_TRUE(f.steps.empty());
    EXPECT_DOUBLE_EQ(f.scale.scale(), 0.7);
    EXPECT_FALSE(f.scale.Pin(0)) << "let go, it stays where it was until frames move it";
    f.Run(20, kMissed);
    EXPECT_LT(f.scale.scale(), 0.7);

    EXPECT_TRUE(f.scale.SetFloor(0.9));
    EXPECT_DOUBLE_EQ(f.scale.scale(), 0.9);
    f.Run(100, kMissed);
    EXPECT_DOUBLE_EQ(f.scale.scale(), 0.9);
    EXPECT_TRUE(f.scale.SetFloor(1));
    EXPECT_DOUBLE_EQ(f.scale.scale(), 1) << "a screen with no pixels to spare is drawn at all of them";
}

// The floor keeps the letterboxed view at the reference resolution or more, whichever side bounds it, and
// never asks for more pixels than the screen has.
TEST(RenderScaleTest, TheFloorKeepsTheViewAtTheReferenceResolution) {
    struct Case {
        double width, height, ratio;
        double floor;
    };
    const Case cases[] = {
        {412, 915, 2.6, 540.25 / 412 / 2.6},  // a tall phone: the width bounds the view
        {1920, 1080, 1, 960.25 / 1080},       // a landscape window: the height does
        {1080, 1920, 2, 540.25 / 1080 / 2},   // exactly 9:16
        {540, 960, 1, 1},                     // the reference itself
        {300, 500, 1, 1},                     // a smaller screen is drawn at all of its pixels
        {0, 915, 2.6, 1},                     // a page not laid out yet
    };
    for (const Case& c : cases) {
        const double floor = engine::RenderScale::FloorFor(c.width, c.height, c.ratio, 540, 960);
        EXPECT_NEAR(floor, c.floor, 1e-9) << c.width << " x " << c.height << " at " << c.ratio;
        // The drawing buffer at the floor, as the page rounds it, holds a whole reference view.
        const int w = static_cast<int>(c.width * c.ratio * floor);
        const int h = static_cast<int>(c.height * c.ratio * floor);
        if (floor < 1) {
            EXPECT_GE(std::min(w * 16, h * 9), 540 * 16) << c.width << " x " << c.height;
        }
    }
}

}  // namespace
}  // namespace floe::test
