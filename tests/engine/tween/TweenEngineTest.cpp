#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace floe::test {
namespace {

using engine::Engine;
using engine::Tween;
using engine::TweenManager;
using engine::Tweens;

// A tween on a plain value, counting its steps and noting when it is killed.
struct Watched {
    float value = 0;
    int steps = 0;
    bool killed = false;

    Tween Start(float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1, duration)
            .OnUpdate([this] { ++steps; })
            .OnKill([this] { killed = true; });
    }
};

// ---- each engine runs only its own tweens

TEST(TweenEngineTest, ATweenLeftRunningDiesWithItsEngineAndNeverTicksInTheNext) {
    Watched left;
    Tween handle;
    {
        Engine first;
        handle = left.Start(10);
        first.Tick(kEighth);
        ASSERT_EQ(left.steps, 1);
    }
    EXPECT_TRUE(left.killed);

    Engine second;
    EXPECT_EQ(second.FindOwned<TweenManager>(), nullptr);  // nothing carried over
    Watched own;
    Tween fresh = own.Start(10);  // takes the first tween object of a new pool
    for (int i = 0; i < 4; ++i)
        second.Tick(kEighth);
    EXPECT_EQ(left.steps, 1);
    EXPECT_FALSE(handle.IsActive());  // the old handle does not reach the new pool's tween
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(own.steps, 4);
    EXPECT_EQ(second.Own<TweenManager>().activeCount(), 1u);
}

TEST(TweenEngineTest, AnEngineStillAliveKeepsItsTweensToItself) {
    Watched left;
    auto first = std::make_unique<Engine>();
    left.Start(10);
    first->Tick(kEighth);
    {
        Engine second;  // a world left behind (a leaked test) while a new one starts
        Watched own;
        own.Start(10);
        for (int i = 0; i < 3; ++i)
            second.Tick(kEighth);
        EXPECT_EQ(left.steps, 1);
        EXPECT_EQ(own.steps, 3);
        EXPECT_EQ(second.Own<TweenManager>().activeCount(), 1u);
        EXPECT_EQ(first->Own<TweenManager>().activeCount(), 1u);
    }
    EXPECT_FALSE(left.killed);
    first.reset();
    EXPECT_TRUE(left.killed);
}

// ---- where the tweens run in the frame

class FrameLog : public engine::Component {
  public:
    std::vector<std::string>* log = nullptr;

    void Start() override { StartRoutine(EveryFrame()); }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }

  private:
    engine::Routine EveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
            log->push_back("routine");
        }
    }
};

using TweenFrameOrderTest = TweenFixture;

TEST_F(TweenFrameOrderTest, TweensRunAfterTheRoutinesAndBeforeLateUpdate) {
    FrameLog* logger = Object("Logger")->AddComponent<FrameLog>();
    logger->log = &_events;
    Tick();  // the routine starts and waits for the next frame
    FloatTo(1, 10).OnUpdate([this] { _events.push_back("tween"); });
    _events.clear();
    Tick();
    EXPECT_EQ(_events, (std::vector<std::string>{"update", "routine", "tween", "late"}));
}

}  // namespace
}  // namespace floe::test
