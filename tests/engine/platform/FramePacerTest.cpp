#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace floe::test {
namespace {

// A frame left out presents nothing, so nothing waited for the display: the pacer must sleep through
// it, yet not conclude that vsync stopped working, or the next drawn frames would wait twice.
TEST(FramePacerTest, FramesThatPresentNothingAreSleptThroughAndVsyncStaysTrusted) {
    engine::FramePacer pacer;
    pacer.SetTargetRate(60);
    const double period = 1.0 / 60;
    for (int i = 0; i < 40; ++i)
        pacer.Pace(period, true);  // presents that waited a whole frame: vsync at work
    ASSERT_TRUE(pacer.vsyncObserved());
    EXPECT_EQ(pacer.lastSleepSeconds(), 0) << "the present already waited";

    // A late wake-up on a busy machine restarts the count without a sleep, so not every frame sleeps.
    int slept = 0;
    for (int i = 0; i < 40; ++i) {
        pacer.Pace(0, false);
        slept += pacer.lastSleepSeconds() > 0;
    }
    EXPECT_GE(slept, 20) << "frames left out must still keep to the display's rate";
    EXPECT_TRUE(pacer.vsyncObserved());
    pacer.Pace(period, true);
    EXPECT_EQ(pacer.lastSleepSeconds(), 0);

    // Presents that return at once (vsync refused) are paced by sleeping, as before.
    for (int i = 0; i < 40; ++i)
        pacer.Pace(0, true);
    EXPECT_FALSE(pacer.vsyncObserved());
}

}  // namespace
}  // namespace floe::test
