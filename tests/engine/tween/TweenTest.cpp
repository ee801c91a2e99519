/*
 * Checks how a tween behaves over its life: when it reads its start value, how ease, delay, loops
 * and time scale shape its progress, and how it ends, by completing, being killed or losing its
 * object. Most tests start tweens on local variables or the fixture's _value, step the engine with
 * Play and compare against values worked out by hand. Setters and callbacks capture those locals
 * by reference, so the locals have to live as long as the tweens do. Later tests cover handles to
 * reused tweens, callbacks that alter the running set, exceptions, bad input and the pool.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Quaternion;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

using TweenTest = TweenFixture;

// ---- values over time

TEST_F(TweenTest, ReachesTheEndValueExactlyAndPassesThroughTheEase) {
    Vector3 v{1, 2, 3};
    Color c = Color::White();
    int count = 0;
    Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, {5, 6, 7}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color::Red(), 1.0f).SetEase(Ease::InQuad);
    Tweens::To([&] { return count; }, [&](int x) { count = x; }, 10, 1.0f).SetEase(Ease::Linear);
    // A plain function serves as the ease: at half time 0.5 cubed gives 0.125.
    FloatTo(1, 1.0f).SetEase([](float t) { return t * t * t; });

    Play(0.5f);
    ExpectNear(v, {3, 4, 5});
    EXPECT_NEAR(c.g, 0.75f, 1e-5f);  // InQuad is at a quarter of the way at half time
    EXPECT_EQ(count, 5);
    EXPECT_FLOAT_EQ(_value, 0.125f);

    Play(0.5f);
    // Exact equality, because the last step must land on the end value itself with no
    // interpolation error left over.
    EXPECT_EQ(v, (Vector3{5, 6, 7}));
    EXPECT_EQ(c, Color::Red());
    EXPECT_EQ(count, 10);
    // Finished tweens leave the active set by themselves unless SetAutoKill(false) is used.
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstPlaysNotWhenItIsMade) {
    // A jump of no length made just before a move in the same frame applies first; the move starts there.
    auto move = [this] { return FloatTo(10, 1.0f).SetEase(Ease::Linear); };
    FloatTo(4, 0);
    move();
    Play(0.5f);
    // The jump sets 4 first, and halfway from 4 to 10 is 7. Reading the start at creation would
    // give 5.
    EXPECT_FLOAT_EQ(_value, 7);
    // Lets the move finish, or it would go on writing _value during the second half of the test.
    Play(0.5f);

    // A change made after creation but before the first step is where the tween starts from.
    _value = 0;
    FloatTo(1, 1.0f).SetEase(Ease::Linear);
    _value = 0.5f;
    Play(0.5f);
    // Halfway from 0.5 to 1. A start of 0, the value at creation, would give 0.5.
    EXPECT_FLOAT_EQ(_value, 0.75f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
    bool started = false;
    FloatTo(10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    Play(0.25f);
    EXPECT_FALSE(started);
    _value = 2;  // something else moves the value during the delay
    Play(0.25f);
    EXPECT_TRUE(started);
    // The delay ends exactly on this step, so the tween has started but no playing time has passed
    // and the value is still 2.
    EXPECT_FLOAT_EQ(_value, 2);
    Play(0.5f);
    EXPECT_FLOAT_EQ(_value, 6);  // halfway from 2 to 10
}

TEST_F(TweenTest, ADelayedJumpAsLongAsATweenLandsAfterItInTheSameFrame) {
    // The screen animator's grow-then-vanish: scale to 2 over the hide time, then 0 at once at its end.
    // Both clocks add up the same frame steps, so the jump never lands a frame early.
    for (float hide : {0.09f, 0.14f, 0.1f, 1.0f / 3.0f}) {
        _value = 1;
        FloatTo(2, hide);
        // Made after the growth tween, so that when both end in the same frame the jump writes
        // last.
        FloatTo(0, 0).SetDelay(hide);
        RunFor(hide + 0.1f);
        // A jump landing a frame early would be overwritten by the growth tween and leave 2.
        EXPECT_FLOAT_EQ(_value, 0) << hide;
    }
}

TEST_F(TweenTest, RelativeEndValueCountsFromTheStart) {
    _value = 3;
    FloatTo(2, 0.5f).SetRelative();
    // Plays past the 0.5 s length, so the offset of 2 is also shown to be added just once: 3 + 2 =
    // 5.
    Play(1);
    EXPECT_FLOAT_EQ(_value, 5);
}

// ---- loops

struct LoopCase {
    const char* name;
    // Total number of passes, the first included; -1 repeats without end.
    int loops;
    LoopType type;
    float playSeconds;
    float expected;  // of a linear 0 -> 1 tween of 1 s
    // Finished passes, counting the last one too, so three loops played out give 3.
    int stepCompletes;
    bool completed;
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlayAsTheirTypeSays) {
    const LoopCase& c = GetParam();
    int steps = 0;
    bool completed = false;
    FloatTo(1, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { completed = true; });
    Play(c.playSeconds);
    // A yoyo at 1.25 s has gone up once and come a quarter of the way back, giving 0.75. An
    // incremental loop at 2.5 s has added two whole passes and half a third, giving 2.5.
    EXPECT_NEAR(_value, c.expected, 1e-5f);
    EXPECT_EQ(steps, c.stepCompletes);
    EXPECT_EQ(completed, c.completed);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(LoopCase{"RestartMidway", 3, LoopType::Restart, 1.25f, 0.25f, 1, false},
                      LoopCase{"RestartDone", 3, LoopType::Restart, 4.0f, 1.0f, 3, true},
                      LoopCase{"YoyoComingBack", 2, LoopType::Yoyo, 1.25f, 0.75f, 1, false},
                      LoopCase{"YoyoEvenEndsAtStart", 2, LoopType::Yoyo, 3.0f, 0.0f, 2, true},
                      LoopCase{"IncrementalKeepsGoing", 3, LoopType::Incremental, 2.5f, 2.5f, 2, false},
                      LoopCase{"IncrementalDone", 3, LoopType::Incremental, 5.0f, 3.0f, 3, true},
                      LoopCase{"EndlessNeverCompletes", -1, LoopType::Restart, 10.25f, 0.25f, 10, false},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 9.25f, 0.75f, 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TinyDurationWithEndlessLoopsDoesNotStallAFrame) {
    int steps = 0;
    // A 0.3 s frame holds about three million passes of this length, so running each of them would
    // hang the frame.
    FloatTo(1, 1e-7f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Tick(3, 0.3f);
    EXPECT_GT(steps, 0);
    // Allows at most 100 finished passes in each of the three frames.
    EXPECT_LE(steps, 3 * 100);
    EXPECT_EQ(manager().activeCount(), 1u);
}

// ---- time scale

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroAndRealTimeOnesGoOn) {
    float scaled = 0, real = 0;
    bool jumped = false;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Play(0.25f);
    engine::Time::SetTimeScale(0);
    // Works although game time is stopped, because a jump in real time needs only the next step to
    // land.
    FloatTo(5, 0).SetUpdate(true).OnComplete([&] { jumped = true; });
    Play(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    // 0.25 before the freeze plus 0.5 during it; the scaled tween keeps its 0.25 and goes on from
    // there afterwards.
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_TRUE(jumped);
    EXPECT_FLOAT_EQ(_value, 5);
    engine::Time::SetTimeScale(1);
    Play(0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
}

// ---- kill, complete and handles

TEST_F(TweenTest, KillStopsWhereItStandsAndKillWithCompleteJumpsToTheEnd) {
    struct Probe {
        float value = 0;
        int completes = 0;
        int kills = 0;
    } a, b;
    // The callbacks keep a reference to the probe, so a and b must outlive the tweens made here.
    auto make = [](Probe& p) {
        return Tweens::To([&p] { return p.value; }, [&p](float v) { p.value = v; }, 8, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([&p] { ++p.completes; })
            .OnKill([&p] { ++p.kills; });
    };
    Tween ta = make(a);
    Tween tb = make(b);
    Play(0.25f);
    ta.Kill();
    tb.Kill(true);
    // Runs well past the normal end, so a killed tween that was still moving or calling back would
    // be caught.
    Play(1);
    // A quarter of the way to 8, where Kill() left it; Kill(true) takes the other one to 8 and
    // counts as a completion.
    EXPECT_FLOAT_EQ(a.value, 2);
    EXPECT_EQ(a.completes, 0);
    EXPECT_EQ(a.kills, 1);
    EXPECT_FLOAT_EQ(b.value, 8);
    EXPECT_EQ(b.completes, 1);
    EXPECT_EQ(b.kills, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    // Used only for their addresses, which act as keys; the values are not read.
    int targetA = 0, targetB = 0;
    float b = 0;
    Tween ta = FloatTo(1, 1).SetTarget(&targetA);
    Tween tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1, 1).SetTarget(&targetB);
    EXPECT_TRUE(Tweens::IsTweening(&targetA));
    EXPECT_EQ(Tweens::Kill(&targetA), 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&targetA));
    // Completing writes the end value and, with auto-kill on, also ends the tween, so its handle
    // goes inactive.
    EXPECT_EQ(Tweens::Complete(&targetB), 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenTest, DestroyingTheLinkedObjectKillsTheTweenWithoutCompleting) {
    engine::SceneObject* o = Object();
    bool completed = false;
    // No target is set here: the shortcut itself ties the tween to the transform's object.
    Tween t = engine::DOMove(o->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Play(0.25f);
    engine::SceneObject::Destroy(o);
    Play(0.125f);  // the object goes at the end of this frame
    EXPECT_FALSE(t.IsActive());
    Play(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsObject) {
    Tween old = FloatTo(1, 0.25f);
    Play(0.5f);  // completes and goes back to the pool
    const size_t pooled = manager().pooledCount();
    float other = 0;
    Tween fresh = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1, 1.0f);
    // Handing out a finished object leaves the count unchanged, so it includes objects in use as
    // well as free ones.
    EXPECT_EQ(manager().pooledCount(), pooled);  // the object was reused
    EXPECT_FALSE(old.IsActive());
    // Must do nothing: if the old handle reached the reused object, this would complete the fresh
    // tween.
    old.Kill(true);
    old.SetEase(Ease::InBack).SetLoops(3);
    EXPECT_TRUE(fresh.IsActive());
    Play(0.5f);
    EXPECT_GT(other, 0);
    // Had the InBack ease got through, the value would be below 0 at half time; had the kill, it
    // would be 1.
    EXPECT_LT(other, 1);
    EXPECT_EQ(fresh.CompletedLoops(), 0);

    Tween never;
    never.Kill();
    EXPECT_FALSE(never.IsActive());
    // Handles outlive the engine that made them.
    _engine.reset();
    // The engine is gone, so from here on only handles may be used; manager() would go through a
    // null pointer.
    EXPECT_FALSE(fresh.IsActive());
    fresh.Kill();
}

TEST_F(TweenTest, CompletedTweenWithoutAutoKillWaitsToBeRestarted) {
    int completes = 0;
    Tween t = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Play(1);
    // Finished but still held, so the handle can restart it; that makes the caller responsible for
    // the final Kill.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    // Restart puts the start value back at once, without waiting for a step.
    EXPECT_FLOAT_EQ(_value, 0);
    Play(0.25f);
    EXPECT_FLOAT_EQ(_value, 0.5f);
    Play(0.25f);
    EXPECT_EQ(completes, 2);
    t.Kill();
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear);
    Play(0.25f);
    t.Pause();
    Play(0.5f);
    EXPECT_FLOAT_EQ(_value, 0.25f);
    // Paused time does not count, so playing on for 0.25 s reaches 0.5 rather than the end.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    t.Play();
    Play(0.25f);
    EXPECT_FLOAT_EQ(_value, 0.5f);
}

// ---- callbacks that change the tweens around them

TEST_F(TweenTest, ATweenCanKillItselfOrOthersAndMakeNewOnesFromItsCallbacks) {
    float chained = 0;
    // Declared before it is assigned so that the callback can capture the handle of its own tween.
    Tween self;
    self = FloatTo(10, 1).SetEase(Ease::Linear).OnUpdate([&] {
        // Steps of an eighth give 1.25 and then 2.5, so the tween ends itself on the second step.
        if (_value >= 2.5f) self.Kill();
    });
    Tween victim = Tweens::To([] { return 0.0f; }, [](float) {}, 1, 1);
    Tweens::To([] { return 0.0f; }, [](float) {}, 1, 0.25f).OnComplete([&] {
        victim.Kill();
        // Adds a tween while the manager is in the middle of a step; it has the remaining 0.75 s
        // to finish in.
        Tweens::To([&] { return chained; }, [&](float v) { chained = v; }, 1, 0.25f).SetEase(Ease::Linear);
    });
    Play(1);
    EXPECT_FLOAT_EQ(_value, 2.5f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FLOAT_EQ(chained, 1);

    // Everything dying inside one callback is safe too.
    FloatTo(1, 1).OnUpdate([] { Tweens::KillAll(true); });
    // Still waiting for its turn in the step when the first tween's callback ends them both.
    FloatTo(1, 1);
    Play(0.25f);
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    // The counters are shared by the whole process, so errors from earlier tests would otherwise
    // be counted here.
    engine::Log::ResetCounters();
    engine::Log::SetEchoToStderr(false);
    FloatTo(1, 0.5f).SetEase(Ease::Linear).OnStart([] { throw std::runtime_error("boom"); });
    bool threwFromSetter = false;
    Tweens::To([] { return 0.0f; },
               [&](float) {
                   threwFromSetter = true;
                   throw std::runtime_error("setter");
               },
               1, 1);
    Play(1);
    // The echo setting is static too and has to be restored for the tests that follow.
    engine::Log::SetEchoToStderr(true);
    EXPECT_FLOAT_EQ(_value, 1);
    EXPECT_TRUE(threwFromSetter);
    // One error from OnStart and one from the setter. The setter throws on each call, so it may
    // fail only once in eight steps.
    EXPECT_EQ(engine::Log::ErrorCount(), 2);
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(TweenTest, BadDurationsAndDelaysCountAsZero) {
    engine::Log::SetEchoToStderr(false);
    float a = 0, b = 0;
    Tweens::To([&] { return a; }, [&](float v) { a = v; }, 3, -1);
    Tweens::To([&] { return b; }, [&](float v) { b = v; }, 4, std::numeric_limits<float>::quiet_NaN())
        .SetDelay(std::numeric_limits<float>::infinity());
    FloatTo(5, 0).SetLoops(-1);  // no length and no end: plays once
    // A single step is enough: with length and delay taken as zero, the values land at once.
    Play(0.125f);
    engine::Log::SetEchoToStderr(true);
    EXPECT_FLOAT_EQ(a, 3);
    EXPECT_FLOAT_EQ(b, 4);
    EXPECT_FLOAT_EQ(_value, 5);
    EXPECT_EQ(manager().activeCount(), 0u);
}

// ---- pooling

TEST_F(TweenTest, SmallCapturesStayInsideTheTweenAndFinishedTweensAreReused) {
    // Never pointed at anything; they only give the lambda a capture of two pointers.
    int* p1 = nullptr;
    double* p2 = nullptr;
    engine::InlineFunction<void()> twoPointers = [p1, p2] { (void)p1, (void)p2; };
    EXPECT_TRUE(twoPointers.isInline());
    struct Big {
        char bytes[200];
    } big{};
    // Copies 200 bytes into the capture, more than fits inside the function object.
    engine::InlineFunction<void()> large = [big] { (void)big; };
    EXPECT_FALSE(large.isInline());

    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i)
            FloatTo(1, 0.25f);
        // Twice the tween length, so the 20 tweens are back in the pool before the next round asks
        // for more.
        Play(0.5f);
    }
    // Three rounds without reuse would have made 60.
    EXPECT_EQ(manager().pooledCount(), 20u);
}

}  // namespace
}  // namespace floe::test
