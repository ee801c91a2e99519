#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(Smoke, EngineTicks) {
    engine::Engine e;
    e.Tick(0.016f);
    EXPECT_EQ(engine::Time::frameCount(), 1);
}
