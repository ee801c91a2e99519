/*
 * Drives coroutines owned by a component, frame by frame, and checks what they have logged. Waiter
 * holds small Routine methods that push a word around a co_await, so the content and order of the
 * log show how far each got. Tests start them with StartRoutine, which runs to the first wait at
 * once, and then move time on with Tick or RunFor. Several also check that runningCount() falls
 * back to zero, so that an ended routine leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Routine;
using engine::SceneObject;

class Waiter : public engine::Component {
  public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Scaled(float s) {
        co_await engine::WaitForSeconds(s);
        log.push_back("scaled");
    }
    Routine Real(float s) {
        co_await engine::WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await engine::NextFrame();
        log.push_back("f1");
        co_await engine::NextFrame();
        log.push_back("f2");
    }
    Routine UntilFlag() {
        // The condition reads the member through this, so a test ends the wait by setting flag
        // from outside.
        co_await engine::WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    Routine Child() {
        co_await engine::NextFrame();
        log.push_back("child");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    // Holds `bytes` of its own filled with `id` across waits and reports whether they stayed intact.
    template <size_t bytes>
    Routine Holds(int id, int frames, int* intact) {
        // The array is used on both sides of a wait, so it lives in the coroutine's frame, and
        // `bytes` sets how large that frame is.
        unsigned char own[bytes];
        std::fill(std::begin(own), std::end(own), static_cast<unsigned char>(id));
        for (int i = 0; i < frames; ++i)
            co_await engine::NextFrame();
        if (std::all_of(std::begin(own), std::end(own), [id](unsigned char b) { return b == id; })) ++*intact;
    }
    Routine StopsItself() {
        co_await engine::NextFrame();
        sceneObject()->SetActive(false);  // the step runs to its next wait, then the routine ends
        log.push_back("rest-of-step");
        co_await engine::NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public floe::test::EngineFixture {
  protected:
    Waiter* MakeWaiter() { return SceneObject::Create("W")->AddComponent<Waiter>(); }
};

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealWaitsRun) {
    Waiter* w = MakeWaiter();
    engine::Time::SetTimeScale(0);
    w->StartRoutine(w->Scaled(0.5f));
    w->StartRoutine(w->Real(0.5f));
    // A full second passes in real time, twice the 0.5 s wait, while the scaled wait has seen none
    // of it and still needs its whole 0.5 s below.
    RunFor(1.0f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
    engine::Time::SetTimeScale(1);
    RunFor(0.6f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, ScaledWaitEndsOnTheFrameThatReachesIt) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->Scaled(0.1f));
    // Five steps of 0.02f may add up to a hair beside 0.1f; the wait must still end here and not
    // on a sixth frame.
    Tick(5, 0.02f);  // 0.1 s reached on the fifth frame
    EXPECT_EQ(w->log, (std::vector<std::string>{"scaled"}));
}

TEST_F(RoutineTest, OneFrameWaitsAndStartRunsToTheFirstWait) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->Frames());
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0"}));
    Tick();
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1"}));
    Tick();
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(RoutineTest, ConditionAndChildRoutines) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->UntilFlag());
    w->StartRoutine(w->Parent());
    Tick(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"child", "parent"}));
    w->flag = true;
    Tick();
    EXPECT_EQ(w->log.back(), "flag");
}

TEST_F(RoutineTest, StopOneStopAllAndDeactivation) {
    Waiter* w = MakeWaiter();
    auto h = w->StartRoutine(w->Scaled(0.1f));
    w->StartRoutine(w->Real(0.1f));
    w->StopRoutine(h);
    RunFor(0.2f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));

    w->StartRoutine(w->Scaled(0.1f));
    w->StartRoutine(w->Real(0.1f));
    w->StopAllRoutines();
    RunFor(0.2f);
    EXPECT_EQ(w->log.size(), 1u);

    w->StartRoutine(w->Scaled(0.1f));
    w->sceneObject()->SetActive(false);
    // Deactivation ended the routine for good: switching the object on again does not bring it
    // back.
    w->sceneObject()->SetActive(true);
    RunFor(0.2f);
    EXPECT_EQ(w->log.size(), 1u);
    EXPECT_EQ(_engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->StopsItself());
    // The first frame brings the log entry and the end; the other two would reach "never" if the
    // routine were still running.
    Tick(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"rest-of-step"}));
    EXPECT_EQ(_engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->Scaled(0.1f));
    SceneObject::Destroy(w->sceneObject());
    // The owner may be freed during these frames, so the check asks the engine and leaves w alone.
    RunFor(0.2f);
    EXPECT_EQ(_engine->routines().runningCount(), 0u);
}

// Frames of ended routines are handed out again by size: routines of different sizes started, stopped
// and ended in a mixed order each keep their own locals whole.
TEST_F(RoutineTest, ReusedFramesKeepEveryRoutinesOwnState) {
    Waiter* w = MakeWaiter();
    int intact = 0;
    int expected = 0;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 8; ++i) {
            // Gives 1 to 88 over the six rounds, and the stopped routines take 200 to 205. No two
            // share a value and all fit in a byte, so a frame overwritten by another routine
            // shows.
            const int id = round * 16 + i + 1;
            // Waits of 1, 2 or 3 frames against one Tick a round: some routines are still alive
            // while the next round reuses the frames of others.
            const int frames = 1 + (i % 3);
            if (i % 2)
                w->StartRoutine(w->Holds<40>(id, frames, &intact));
            else
                w->StartRoutine(w->Holds<900>(id, frames, &intact));
            ++expected;
        }
        // Needs five frames and is stopped after one, so it never adds to `intact` and is left out
        // of `expected`.
        engine::RoutineHandle stopped = w->StartRoutine(w->Holds<300>(200 + round, 5, &intact));
        Tick();
        w->StopRoutine(stopped);  // its frame goes back to the pool before it ends
    }
    Tick(4);
    EXPECT_EQ(intact, expected);
    EXPECT_EQ(_engine->routines().runningCount(), 0u);
}

}  // namespace
