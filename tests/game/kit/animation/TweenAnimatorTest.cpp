/*
 * Checks looping animators from outside, by reading the animated value and watching the sequence
 * handle, which changes whenever a new cycle is built. One table drives the members through the
 * same two tests, with and without repeat, each row giving its rest value, its peak and its
 * timing. The rules for starting, stopping, pausing and deactivating are then told on a single
 * scale pulse. The full turn, the picture swap and the waypoint walkers have tests of their own,
 * since their motion does not fit the table. Time moves only when a test calls Tick or Play, so
 * durations can be checked to within a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "game/kit/animation/TransformPunchScaleAnimator.h"
#include "game/kit/animation/TransformScaleAnimator.h"
#include "game/kit/animation/TransformWorldPositionAnimator.h"
#include "game/kit/animation/UIImageColorAnimator.h"
#include "game/kit/animation/UIImageSpriteAnimator.h"
#include "game/kit/animation/UIRectTransformAnchoredPositionAnimator.h"
#include "game/kit/animation/UIRectTransformDoubleScaleAnimator.h"
#include "game/kit/animation/UIRectTransformFullRotationAnimator.h"
#include "game/kit/animation/UIRectTransformPunchScaleAnimator.h"
#include "game/kit/animation/UIRectTransformRotationAnimator.h"
#include "game/kit/animation/UIRectTransformScaleAnimator.h"
#include "game/kit/animation/UIRectTransformSizeDeltaAnimator.h"
#include "game/kit/animation/UITextAlphaAnimator.h"
#include "game/kit/animation/UITextColorAnimator.h"
#include "tests/game/kit/animation/AnimationFixture.h"

namespace floe::test {
namespace {

using engine::SceneObject;
using engine::Time;
using engine::Vector3;
using Values = std::vector<float>;

// Straight-line distance over all components, which lets one number say how far a scale, colour or
// angle is from rest. The loop runs over a, so b must have at least as many values.
float Distance(const Values& a, const Values& b) {
    float sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

// The size check comes first because a failed ASSERT leaves this helper, which keeps the loop from
// indexing past the shorter list. It does not end the calling test.
void ExpectValues(const Values& actual, const Values& expected, float tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// ---- what each member animates, read back as plain numbers

Values Scale(SceneObject* o) {
    Vector3 s = o->transform().localScale();
    return {s.x, s.y, s.z};
}
Values TiltZ(SceneObject* o) {
    // The signed difference from 0 keeps a tilt near rest near 0; a raw angle of 359 would look
    // far away although it is 1 degree off.
    return {engine::mathf::DeltaAngle(0, o->transform().eulerAngles().z)};
}
Values SizeDelta(SceneObject* o) {
    engine::Vector2 s = o->rectTransform()->sizeDelta();
    return {s.x, s.y};
}
// Takes the type that pictures and texts share, so both readers below can use it.
Values ColorOf(const engine::Graphic* g) {
    engine::Color c = g->color();
    return {c.r, c.g, c.b, c.a};
}
Values ImageColor(SceneObject* o) {
    return ColorOf(o->GetComponent<engine::Image>());
}
Values TextColor(SceneObject* o) {
    return ColorOf(o->GetComponent<engine::Text>());
}
// Reads only the alpha, so the row for this member says nothing about the other channels.
Values TextAlpha(SceneObject* o) {
    return {o->GetComponent<engine::Text>()->color().a};
}

// Adds the member with its constructor defaults, the given repeat switch and any tuning.
template <class T>
std::function<TweenAnimator*(SceneObject*, bool)> Member(std::function<void(typename T::Def&)> tune = {}) {
    // The def is built anew on each call, so tests made from the same row share no state. Tuning
    // runs last and can override the repeat switch. The check before it is needed because calling
    // an empty std::function throws.
    return [tune](SceneObject* o, bool repeat) -> TweenAnimator* {
        typename T::Def def;
        def.repeat = repeat;
        if (tune) tune(def);
        return o->AddComponent<T>(def);
    };
}

// One row of the table. The difference between cycleSeconds and tweenSeconds is the time spent at
// rest: with 0.8 and 1.8 the value moves for 0.8 s and then waits for 1 s.
struct MemberCase {
    const char* name;
    std::function<TweenAnimator*(SceneObject*, bool)> make;
    std::function<Values(SceneObject*)> read;
    Values rest;
    Values peak;         // the value farthest from rest within a cycle
    float tweenSeconds;  // the cycle's tweens
    float cycleSeconds;  // from building one cycle to building the next
    // Rows that leave this out start at normal size.
    Vector3 startScale{1, 1, 1};
};

class TweenAnimatorMemberTest : public AnimationFixture, public ::testing::WithParamInterface<MemberCase> {
  protected:
    // The scale is set before the animator is added, so the animator finds it as the object's own
    // scale and can return to it.
    SceneObject* Element() {
        SceneObject* o = UiElement();
        o->transform().SetLocalScale(GetParam().startScale);
        return o;
    }
};

TEST_P(TweenAnimatorMemberTest, CyclesReachTheirValuesAndComeBackToRestAtTheirOwnPace) {
    // Fine steps, so the sampled peak of a quick punch is its real peak.
    constexpr float kFine = 1.0f / 256;
    const MemberCase& c = GetParam();
    SceneObject* o = Element();
    TweenAnimator* animator = c.make(o, true);
    animator->StartAnimation();
    const float started = Time::unscaledTime();

    // Holds the time at which each new cycle was noticed. The first one counts too, because seen
    // starts as an empty handle.
    std::vector<float> builds;
    engine::Sequence seen;
    Values farthest = c.rest;
    bool restChecked = false;
    // Four builds enclose three whole cycles, so a drift in the pace from one cycle to the next
    // would show.
    while (builds.size() < 4) {
        Tick(1, kFine);
        const float t = Time::unscaledTime() - started;
        // A cycle has its own sequence, so a changed handle is the sign that the loop came round.
        if (animator->AnimationSequence() != seen) {
            seen = animator->AnimationSequence();
            builds.push_back(t);
        }
        const Values now = c.read(o);
        if (builds.size() == 1) {
            // Keeps the sample farthest from rest in the first cycle. Using the distance works for
            // swelling, shrinking and tinting members alike.
            if (Distance(now, c.rest) > Distance(farthest, c.rest)) farthest = now;
            // Looks one step after the tweens end, well before the next cycle. For a 0.8 s tween
            // that is about 0.804 s after the build, inside the pause, where the value must
            // already be back at rest.
            if (!restChecked && t >= builds[0] + c.tweenSeconds + kFine) {
                ExpectValues(now, c.rest, 1e-4f);
                restChecked = true;
            }
        }
        // Without this limit a loop that stops building cycles would keep the test running for
        // good. For a 1.8 s cycle it gives up at 8.2 s.
        ASSERT_LT(t, 4 * c.cycleSeconds + 1) << "the loop stopped building cycles";
    }
    // The tolerance grows with the size of the move, since samples can miss the exact peak. For a
    // scale of 1.04 in x and y the distance is about 0.057, so about 0.0018 is allowed.
    ExpectValues(farthest, c.peak, 0.03f * Distance(c.peak, c.rest) + 1e-4f);
    EXPECT_TRUE(restChecked);
    for (size_t i = 1; i < builds.size(); ++i) {
        // A build may be noticed up to one step late, but not early. The small extra term on both
        // sides covers float rounding.
        EXPECT_GE(builds[i] - builds[i - 1], c.cycleSeconds - 1e-4f);
        EXPECT_LE(builds[i] - builds[i - 1], c.cycleSeconds + kFine + 1e-4f);
    }
}

TEST_P(TweenAnimatorMemberTest, WithoutRepeatOneCyclePlaysThenItStopsByItselfAtRest) {
    const MemberCase& c = GetParam();
    SceneObject* o = Element();
    TweenAnimator* animator = c.make(o, false);
    animator->StartAnimation();
    // Checks first that something moves; without it, an animator that did nothing would pass the
    // rest checks below.
    Play(c.tweenSeconds / 2);
    EXPECT_GT(Distance(c.read(o), c.rest), 1e-3f) << "the cycle did not play";

    // Together with the half already played this makes one full cycle, pause included, and two
    // frames more for the loop to see that it should end.
    Play(c.cycleSeconds - c.tweenSeconds / 2 + 2 * kFrame);
    EXPECT_FALSE(animator->Animating());
    ExpectValues(c.read(o), c.rest, 1e-4f);
    const engine::Sequence rest = animator->AnimationSequence();
    // Another full cycle's time, enough for a loop still alive to build again and change the
    // handle.
    Play(c.cycleSeconds);
    EXPECT_EQ(animator->AnimationSequence(), rest) << "a second cycle was built";
    ExpectValues(c.read(o), c.rest, 1e-4f);
}

const Values kWhite{1, 1, 1, 1};
const Values kRed{1, 0, 0, 1};

// Apart from the one tuned punch, the rows rely on the members' constructor defaults, so changing
// a default scale, colour or duration means changing its row as well.
INSTANTIATE_TEST_SUITE_P(
    Members, TweenAnimatorMemberTest,
    ::testing::Values(
        MemberCase{"UIRectTransformScale",
                   Member<UIRectTransformScaleAnimator>(),
                   Scale,
                   {1, 1, 1},
                   {1.04f, 1.04f, 1},
                   0.8f,
                   1.8f},
        // The pulse keeps the source's own z; its x and y go to the animation scale as given.
        MemberCase{"TransformScale",
                   Member<TransformScaleAnimator>(),
                   Scale,
                   {2, 2, 0.5f},
                   {1.04f, 1.04f, 0.5f},
                   0.8f,
                   1.8f,
                   {2, 2, 0.5f}},
        MemberCase{"TransformPunchScale",
                   Member<TransformPunchScaleAnimator>(),
                   Scale,
                   {1, 1, 1},
                   {1.05f, 1.05f, 1.05f},
                   0.4f,
                   1.45f},
        MemberCase{"UIRectTransformPunchScale",
                   Member<UIRectTransformPunchScaleAnimator>([](auto& d) {
                       // The punch is added to the scale, so 0.3 gives a peak of 1.3. The zero in
                       // z shows that an axis without punch stays at 1.
                       d.animationPunchScale = {0.3f, 0.3f, 0};
                   }),
                   Scale,
                   {1, 1, 1},
                   {1.3f, 1.3f, 1},
                   0.4f,
                   1.45f},
        MemberCase{"UIRectTransformDoubleScale",
                   Member<UIRectTransformDoubleScaleAnimator>(),
                   Scale,
                   {1, 1, 1},
                   {1.08f, 1.08f, 1.08f},
                   0.8f,
                   1.65f},
        MemberCase{"UIRectTransformRotation",
                   Member<UIRectTransformRotationAnimator>(),
                   TiltZ,
                   {0},
                   {35},
                   0.8f,
                   1.8f},
        MemberCase{"UIRectTransformSizeDelta",
                   Member<UIRectTransformSizeDeltaAnimator>(),
                   SizeDelta,
                   {100, 100},
                   {0, 0},
                   0.8f,
                   1.8f},
        MemberCase{"UIImageColor", Member<UIImageColorAnimator>(), ImageColor, kWhite, kRed, 0.8f, 1.8f},
        MemberCase{"UITextColor", Member<UITextColorAnimator>(), TextColor, kWhite, kRed, 0.8f, 1.8f},
        MemberCase{"UITextAlpha", Member<UITextAlphaAnimator>(), TextAlpha, {1}, {0.5f}, 0.8f, 1.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the contract, told on the scale pulse (the base class carries it for every member)

class TweenAnimatorContractTest : public AnimationFixture {
  protected:
    // Leaves repeat at its default, which loops. It also sets _element, so ScaleX() must not be
    // called before it.
    UIRectTransformScaleAnimator* Pulse(bool animateOnPause = false, float startDelay = 0) {
        _element = UiElement();
        UIRectTransformScaleAnimator::Def def;
        def.animateOnPause = animateOnPause;
        def.startDelay = startDelay;
        return _element->AddComponent<UIRectTransformScaleAnimator>(def);
    }
    float ScaleX() const { return _element->transform().localScale().x; }
    SceneObject* _element = nullptr;
};

TEST_F(TweenAnimatorContractTest, StartWhileRunningIsIgnored) {
    auto* pulse = Pulse();
    pulse->StartAnimation();
    Play(0.3f);
    // Both handles are taken in mid-swell. A second start that restarted anything would change the
    // routine or the sequence.
    const engine::RoutineHandle routine = pulse->AnimationCoroutine();
    const engine::Sequence cycle = pulse->AnimationSequence();
    pulse->StartAnimation();
    EXPECT_EQ(pulse->AnimationCoroutine().id, routine.id);
    EXPECT_EQ(pulse->AnimationSequence(), cycle);
    EXPECT_TRUE(cycle.IsPlaying());
}

TEST_F(TweenAnimatorContractTest, StopOnANeverStartedAnimatorChangesNothing) {
    auto* pulse = Pulse();
    // Moves the object off its rest scale first, so a stop that wrote the rest value would be seen
    // as 1 instead of 3.
    _element->transform().SetLocalScale({3, 3, 3});
    pulse->StopAnimation();
    Play(0.5f);
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_EQ(ScaleX(), 3);
}

TEST_F(TweenAnimatorContractTest, StartsOnItsFirstFrameWhenAnimateOnStart) {
    _element = UiElement();
    UIRectTransformScaleAnimator::Def def;
    def.animateOnStart = true;
    auto* pulse = _element->AddComponent<UIRectTransformScaleAnimator>(def);
    // Adding the component does not start it yet; that happens in the first frame, which leaves
    // the rest of a scene time to be set up.
    EXPECT_FALSE(pulse->Animating());
    Tick(1, kFrame);
    EXPECT_TRUE(pulse->Animating());
}

// Stopped in the middle of a swell while the game is paused: the swell ends where it stands, and the
// step back to rest runs on the animator's own clock.
struct StopCase {
    // The two flags match in both cases: a clock that runs during the pause lets the step back to
    // rest run during it too.
    bool animateOnPause;
    bool restsWhilePaused;
};

class StopMidPulseTest : public TweenAnimatorContractTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopMidPulseTest, KillsTheSwellWhereItStandsAndStepsBackToRest) {
    auto* pulse = Pulse(GetParam().animateOnPause);
    pulse->StartAnimation();
    Play(0.2f);
    const float midSwell = ScaleX();
    // Makes sure the swell is under way, so that standing still and being at rest are different
    // values below.
    ASSERT_GT(midSwell, 1.01f);

    // Stopping the clock before the stop call separates its two halves: the kill, which happens
    // inside the call, and the step back to rest, which needs a frame on the animator's clock.
    Time::SetTimeScale(0);
    pulse->StopAnimation();
    EXPECT_FALSE(pulse->Animating());
    EXPECT_EQ(ScaleX(), midSwell);
    Play(0.5f);
    // On scaled time the object keeps its half-swollen size for as long as the pause lasts.
    EXPECT_FLOAT_EQ(ScaleX(), GetParam().restsWhilePaused ? 1.0f : midSwell);

    Time::SetTimeScale(1);
    // One frame of running time is enough, so the return is a single step and not another tween.
    Tick(1, kFrame);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    // Longer than a 1.8 s cycle, so a loop that had survived would have pulsed again.
    Play(2);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "the loop went on after StopAnimation";
}

INSTANTIATE_TEST_SUITE_P(UpdateMode, StopMidPulseTest,
                         ::testing::Values(StopCase{false, false}, StopCase{true, true}),
                         [](const auto& info) {
                             return info.param.animateOnPause ? "RealTime" : "ScaledTime";
                         });

struct PauseCase {
    // The real-time case must keep building cycles at time scale 0, and the scaled one must hold
    // perfectly still.
    bool animateOnPause;
    bool keepsCycling;
};

class PausedPulseTest : public TweenAnimatorContractTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausedPulseTest, FreezesAtTimeScaleZeroUnlessItRunsOnRealTime) {
    auto* pulse = Pulse(GetParam().animateOnPause);
    pulse->StartAnimation();
    Play(0.2f);
    Time::SetTimeScale(0);
    const float frozen = ScaleX();
    const engine::Sequence cycle = pulse->AnimationSequence();

    int builds = 0, movedFrames = 0;
    engine::Sequence seen = cycle;
    float last = frozen;
    // 256 frames of 1/64 s are four seconds. The pause began 0.2 s into a cycle of 1.8 s, so new
    // cycles come about 1.6 s and 3.4 s into this loop and the next would come at 5.2 s, which
    // makes two builds.
    for (int i = 0; i < 4 * 64; ++i) {
        Tick(1, kFrame);
        if (pulse->AnimationSequence() != seen) ++builds, seen = pulse->AnimationSequence();
        if (ScaleX() != last) ++movedFrames, last = ScaleX();
    }
    if (GetParam().keepsCycling) {
        EXPECT_EQ(builds, 2) << "four seconds hold two more cycles of 1.8 s";
        // Movement is counted apart from the builds, because cycles could be built without their
        // tweens running. More than 64 frames is over a second of motion.
        EXPECT_GT(movedFrames, 64);
    } else {
        EXPECT_EQ(builds, 0);
        EXPECT_EQ(movedFrames, 0);
        EXPECT_EQ(ScaleX(), frozen);
    }
}

INSTANTIATE_TEST_SUITE_P(UpdateMode, PausedPulseTest,
                         ::testing::Values(PauseCase{false, false}, PauseCase{true, true}),
                         [](const auto& info) {
                             return info.param.animateOnPause ? "RealTime" : "ScaledTime";
                         });

TEST_F(TweenAnimatorContractTest, StopThenStartRestartsFromRestWithTheFullStartDelay) {
    auto* pulse = Pulse(false, 0.5f);
    pulse->StartAnimation();
    // 0.5 s of delay and 0.2 s of swell.
    Play(0.7f);
    ASSERT_GT(ScaleX(), 1.01f);

    pulse->StopAnimation();
    pulse->StartAnimation();
    EXPECT_TRUE(pulse->Animating());
    // No frame has passed since the stop, so the start itself puts the scale back to rest.
    // Otherwise the new cycle would begin from a half-swollen size.
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    // Still within the new 0.5 s delay. The 0.3 s that follow bring the total to 0.75 s, which is
    // 0.25 s into the swell.
    Play(0.45f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "the start delay was skipped";
    Play(0.3f);
    EXPECT_GT(ScaleX(), 1.01f);
}

TEST_F(TweenAnimatorContractTest, ClearingRepeatWhileRunningEndsAfterTheCurrentCycle) {
    auto* pulse = Pulse();
    pulse->StartAnimation();
    Play(0.5f);
    // Repeat is read again while the loop runs, so clearing it lets the current cycle finish
    // instead of cutting it off.
    pulse->SetRepeat(false);
    EXPECT_TRUE(pulse->Animating());
    // Brings the total to 1.9 s, just past the 1.8 s cycle with its pause.
    Play(1.4f);
    EXPECT_FALSE(pulse->Animating());
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(TweenAnimatorContractTest, WithoutItsTargetItDoesNotStart) {
    // Has a rect but no image, so the colour animator finds nothing to tint.
    SceneObject* bare = SceneObject::CreateWithRect("No picture");
    auto* blink = bare->AddComponent<UIImageColorAnimator>();
    blink->StartAnimation();
    Play(0.5f);
    EXPECT_FALSE(blink->Animating());
    EXPECT_FALSE(blink->AnimationCoroutine());
    // Stopping after a refused start must be harmless too: it leaves no tween behind.
    blink->StopAnimation();
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenAnimatorContractTest, AnInactiveObjectDoesNotStartUntilItIsShown) {
    auto* pulse = Pulse();
    _element->SetActive(false);
    // A start on a hidden object is dropped, not kept for later, which is why start is called
    // again after the object is shown.
    pulse->StartAnimation();
    EXPECT_FALSE(pulse->Animating());
    _element->SetActive(true);
    pulse->StartAnimation();
    Play(0.2f);
    EXPECT_GT(ScaleX(), 1.01f);
}

TEST_F(TweenAnimatorContractTest, DeactivatingEndsTheLoopButItStillCountsAsRunningUntilStopped) {
    auto* pulse = Pulse();
    pulse->StartAnimation();
    Play(0.2f);
    // Hiding the object ends its routine, and showing it again does not bring the routine back. No
    // frame passes in between, so the switch alone is enough.
    _element->SetActive(false);
    _element->SetActive(true);
    const engine::Sequence cycle = pulse->AnimationSequence();
    Play(3);
    EXPECT_TRUE(pulse->Animating());
    EXPECT_EQ(pulse->AnimationSequence(), cycle) << "the ended loop built another cycle";
    // The animator still counts as running, so this start is ignored like any second start. Code
    // that hides an animated object has to call StopAnimation before StartAnimation to get it
    // moving again, as below.
    pulse->StartAnimation();
    EXPECT_EQ(pulse->AnimationSequence(), cycle);

    pulse->StopAnimation();
    pulse->StartAnimation();
    Play(0.2f);
    EXPECT_GT(ScaleX(), 1.01f);
}

// ---- the full turn

struct TurnCase {
    // The sign is the direction in which the z angle changes: forwards lowers it, backwards raises
    // it.
    UIRectTransformFullRotationAnimator::RotateDirectionType direction;
    float sign;
};

class FullRotationTest : public AnimationFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(FullRotationTest, TurnsOnceEveryFourSecondsAtConstantSpeedWithoutPause) {
    SceneObject* o = UiElement();
    UIRectTransformFullRotationAnimator::Def def;
    def.rotateDirectionType = GetParam().direction;
    auto* spin = o->AddComponent<UIRectTransformFullRotationAnimator>(def);
    spin->StartAnimation();
    Tick(1, kFrame);  // the first turn is built after the (zero) start delay

    // 360 degrees in 4 s at 64 frames a second are 1.40625 degrees a frame.
    const float perFrame = GetParam().sign * 360.0f / 4.0f * kFrame;
    float turned = 0, previous = o->transform().eulerAngles().z;
    float worstStep = 0;
    // Eight seconds cover two turns, so the seam between one turn and the next lies within the
    // measured stretch.
    for (int i = 0; i < 8 * 64; ++i) {
        Tick(1, kFrame);
        const float now = o->transform().eulerAngles().z;
        // The shortest signed difference hides the jump at 360: from 359.5 to 0.9 counts as 1.4
        // degrees. This holds as long as one frame turns less than 180 degrees.
        const float step = engine::mathf::DeltaAngle(previous, now);
        worstStep = std::max(worstStep, std::fabs(step - perFrame));
        turned += step;
        previous = now;
        EXPECT_NEAR(o->transform().eulerAngles().x, 0, 1e-3f);
        EXPECT_NEAR(o->transform().eulerAngles().y, 0, 1e-3f);
    }
    EXPECT_NEAR(turned, GetParam().sign * 720.0f, 0.5f);
    // The total alone could hide a pause made up by a faster stretch. A single frame standing
    // still at the seam would be 1.4 degrees off and fail here.
    EXPECT_LT(worstStep, 0.01f) << "the speed changed or the turn paused";
}

INSTANTIATE_TEST_SUITE_P(
    Direction, FullRotationTest,
    ::testing::Values(TurnCase{UIRectTransformFullRotationAnimator::RotateDirectionType::Forwards, -1},
                      TurnCase{UIRectTransformFullRotationAnimator::RotateDirectionType::Backwards, 1}),
    [](const auto& info) { return info.param.sign < 0 ? "Forwards" : "Backwards"; });

// ---- the picture swap

TEST_F(TweenAnimatorContractTest, SpriteAnimatorSwapsPicturesOnTheTweensAndPutsItsOwnBack) {
    SceneObject* o = UiElement();
    auto* image = o->GetComponent<engine::Image>();
    const engine::SpritePtr full = Art("hud_heart.svg"), empty = Art("hud_heart_empty.svg");
    image->SetSprite(full);
    // An unusual colour, so that a swap which also reset the tint would be noticed.
    image->SetColor({0.5f, 0.6f, 0.7f, 1});
    UIImageSpriteAnimator::Def def;
    def.animationSprite = empty;
    auto* swap = o->AddComponent<UIImageSpriteAnimator>(def);

    swap->StartAnimation();
    // The looks at 0.3, 0.5 and 0.9 s surround both swaps: the other picture comes between the
    // first two, and the object's own is back by the third.
    Play(0.3f);
    EXPECT_EQ(image->sprite().get(), full.get());
    Play(0.2f);
    EXPECT_EQ(image->sprite().get(), empty.get());
    Play(0.4f);
    EXPECT_EQ(image->sprite().get(), full.get());
    ExpectNear(image->color(), {0.5f, 0.6f, 0.7f, 1});

    Play(1.5f);  // the middle of the next cycle, showing the other picture
    ASSERT_EQ(image->sprite().get(), empty.get());
    swap->StopAnimation();
    // The picture returns with the first frame after the stop, like the scale of a stopped pulse.
    Tick(1, kFrame);
    EXPECT_EQ(image->sprite().get(), full.get());
    ExpectNear(image->color(), {0.5f, 0.6f, 0.7f, 1});
}

// ---- the waypoint walkers

class WaypointTest : public AnimationFixture {
  protected:
    // The marker has no parent, so its local position is its world position as well.
    static SceneObject* Marker(Vector3 local) {
        SceneObject* m = SceneObject::Create("Waypoint");
        m->transform().SetLocalPosition(local);
        return m;
    }
};

TEST_F(WaypointTest, WorldPositionWalkerWaitsAndMovesThroughItsRoundOfThreeAndAHalfSeconds) {
    SceneObject* walker = SceneObject::Create("Walker");
    TransformWorldPositionAnimator::Def def;
    // A waypoint gives its marker, the wait before the move, the move's duration and its easing.
    // The round is 0.5 + 1 + 0 + 2 = 3.5 s.
    def.transformWorldPositionAnimatorDataArray = {{Marker({1, 0, 0}), 0.5f, 1, engine::Ease::Linear},
                                                   {Marker({1, 3, 0}), 0, 2, engine::Ease::Linear}};
    auto* walk = walker->AddComponent<TransformWorldPositionAnimator>(def);

    walk->StartAnimation();
    engine::Sequence seen = walk->AnimationSequence();
    ASSERT_TRUE(seen.IsActive()) << "without a start delay the round is built at once";
    // The first round exists before the loop starts, so its time of 0 is entered by hand and the
    // loop waits for two more.
    std::vector<float> builds{0};
    const float started = Time::unscaledTime();
    while (builds.size() < 3) {
        Tick(1, kFrame);
        const float t = Time::unscaledTime() - started;
        if (walk->AnimationSequence() != seen) builds.push_back(t), seen = walk->AnimationSequence();
        // With frames of 1/64 s these times fall exactly on frames 32, 96 and 160, so each check
        // runs once. They are the end of the wait, the arrival at the first marker and the middle
        // of the 2 s climb, where y is half of 3.
        if (std::fabs(t - 0.5f) < 1e-4f) ExpectNear(walker->transform().position(), {0, 0, 0});
        if (std::fabs(t - 1.5f) < 1e-4f) ExpectNear(walker->transform().position(), {1, 0, 0});
        if (std::fabs(t - 2.5f) < 1e-4f) ExpectNear(walker->transform().position(), {1, 1.5f, 0});
        ASSERT_LT(t, 9);
    }
    EXPECT_NEAR(builds[1] - builds[0], 3.5f, kFrame + 1e-4f);
    EXPECT_NEAR(builds[2] - builds[1], 3.5f, kFrame + 1e-4f);
}

TEST_F(WaypointTest, WithoutRepeatTheWalkerSnapsBackToTheFirstWaypoint) {
    SceneObject* walker = SceneObject::Create("Walker");
    TransformWorldPositionAnimator::Def def;
    def.repeat = false;
    def.transformWorldPositionAnimatorDataArray = {{Marker({1, 0, 0}), 0.5f, 1, engine::Ease::Linear},
                                                   {Marker({1, 3, 0}), 0, 2, engine::Ease::Linear}};
    auto* walk = walker->AddComponent<TransformWorldPositionAnimator>(def);
    walk->StartAnimation();
    // 1.9 s into the 2 s climb, so y is about 2.85. Another 0.2 s passes the end of the round at
    // 3.5 s.
    Play(3.4f);
    EXPECT_GT(walker->transform().position().y, 2.5f);
    Play(0.2f);
    EXPECT_FALSE(walk->Animating());
    // The walker's rest is its first waypoint, not the origin where it stood before the start.
    ExpectNear(walker->transform().position(), {1, 0, 0});
}

TEST_F(WaypointTest, AnchoredPositionWalkerChangesItsPictureAsAMoveBegins) {
    SceneObject* canvas = SceneObject::CreateWithRect("Canvas");
    SceneObject* hand = UiElement("Hand", canvas);
    auto* image = hand->GetComponent<engine::Image>();
    image->SetSprite(Art("hud_heart.svg"));
    // The markers share the hand's parent, so their anchored positions can be compared with the
    // hand's directly.
    engine::RectTransform* first = SceneObject::CreateWithRect("A", canvas)->rectTransform();
    engine::RectTransform* second = SceneObject::CreateWithRect("B", canvas)->rectTransform();
    first->SetAnchoredPosition({0, 0});
    second->SetAnchoredPosition({100, 0});

    UIRectTransformAnchoredPositionAnimator::Def def;
    UIRectTransformAnchoredPositionAnimatorData press;
    press.Position = second;
    press.DelayUntilStart = 0.25f;
    press.Duration = 0.5f;
    press.ChangeImageOnStart = true;
    press.Image = image;
    press.SpriteOnStart = Art("hud_heart_empty.svg");
    press.ColorOnStart = {1, 0, 0, 1};
    UIRectTransformAnchoredPositionAnimatorData start;
    start.Position = first;
    start.Duration = 0.5f;
    def.uiRectTransformAnchoredPositionAnimatorDataArray = {start, press};
    auto* walk = hand->AddComponent<UIRectTransformAnchoredPositionAnimator>(def);

    walk->StartAnimation();
    // The first move takes 0.5 s and the second waits 0.25 s, so the press begins at 0.75 s. At
    // 0.7 s the old picture must still show, which proves that the swap waits for the move and not
    // just for its delay to begin.
    Play(0.7f);
    EXPECT_EQ(image->sprite().get(), Art("hud_heart.svg").get());
    Play(0.3f);
    EXPECT_EQ(image->sprite().get(), press.SpriteOnStart.get());
    ExpectNear(image->color(), {1, 0, 0, 1});
    // At 1 s the move is 0.25 s into its 0.5 s, halfway from 0 to 100.
    EXPECT_NEAR(hand->rectTransform()->anchoredPosition().x, 50, 1e-3f);

    walk->StopAnimation();
    Tick(1, kFrame);
    // Stopped on its way, the hand goes back to the first waypoint within one frame.
    EXPECT_EQ(hand->rectTransform()->anchoredPosition(), (engine::Vector2{0, 0}));
}

}  // namespace
}  // namespace floe::test
