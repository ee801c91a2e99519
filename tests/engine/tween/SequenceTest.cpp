/*
 * Plays sequences of tweens through simulated time and checks values, callback order and lifetime.
 * A tween made by itself plays on its own; once a sequence takes it in, the sequence's playhead
 * drives it. The tests therefore build the whole sequence first, then call Play to move time on
 * and look at what the setters and callbacks left behind. Times and durations are mostly multiples
 * of an eighth of a second, which floats hold exactly, so results can be compared at the very
 * moment a step begins or ends.
 */
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace floe::test {
namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

class SequenceTest : public TweenFixture {
  protected:
    void Note(const std::string& what) {
        // The stream's default format drops trailing zeros, so a time of 1.0 is noted as "1", as
        // the expected lists spell it.
        std::ostringstream s;
        s << what << "@" << engine::Time::unscaledTime();
        _events.push_back(s.str());
    }
    // A linear tween of a value of its own that reports its start ("+") and end ("-").
    Tween Step(const std::string& name, float duration) {
        // Creates the value at 0 on first use. A map's elements stay put when others are added, so
        // the pointer the lambdas hold outlasts later Step calls; two steps of one name would
        // share a value.
        float* v = &_values[name];
        return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Note(name + "+"); })
            .OnComplete([this, name] { Note(name + "-"); });
    }
    std::map<std::string, float> _values;
};

TEST_F(SequenceTest, PlacesFollowAppendJoinInsertPrependAndIntervals) {
    Tweens::Sequence()
        .Append(Step("a", 0.5f))         // 0 .. 0.5
        .Join(Step("b", 0.25f))          // 0 .. 0.25
        .AppendInterval(0.25f)           // nothing until 0.75
        .Append(Step("c", 0.25f))        // 0.75 .. 1
        .Insert(0.25f, Step("d", 0.5f))  // 0.25 .. 0.75
        .Prepend(Step("e", 0.5f))        // 0 .. 0.5, the others half a second later
        .PrependInterval(0.25f)          // and everything a quarter later still
        .AppendCallback([this] { Note("end"); })
        .InsertCallback(0, [this] { Note("zero"); })
        .OnComplete([this] { Note("seq-"); });
    Play(2);
    // The prepends move what is already placed by 0.75 s in all, so a runs 0.75 to 1.25, d 1 to
    // 1.5 and c 1.5 to 1.75. "zero" is inserted after them and stays at 0, noted in the first
    // frame, which ends at 0.125. Where times meet, the ending step reports before the starting
    // one.
    const std::vector<std::string> expected = {"zero@0.125", "e+@0.25",  "e-@0.75",  "a+@0.75", "b+@0.75",
                                               "b-@1",       "d+@1",     "a-@1.25",  "d-@1.5",  "c+@1.5",
                                               "c-@1.75",    "end@1.75", "seq-@1.75"};
    EXPECT_EQ(_events, expected);
}

TEST_F(SequenceTest, StepsOfNoLengthApplyInOrderAsThePlayheadReachesThem) {
    // No step sets -1, so a callback that never ran would show.
    float seen = -1;
    Tweens::Sequence()
        .Append(FloatTo(5, 0))
        .AppendCallback([&] { seen = _value; })
        .Append(FloatTo(9, 1).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Append(FloatTo(0, 0));
    Play(0.5f);
    EXPECT_FLOAT_EQ(seen, 5);
    EXPECT_FLOAT_EQ(_value, 7);  // the move started from the jumped-to 5
    // Now at 1.25 s: the move ended at 1 and the interval holds its 9 until 1.5, where the final
    // jump applies.
    Play(0.75f);
    EXPECT_FLOAT_EQ(_value, 9);
    Play(0.25f);
    EXPECT_FLOAT_EQ(_value, 0);
}

TEST_F(SequenceTest, ASequenceOfOneJumpAppliesItInItsFirstStepEvenWhilePaused) {
    engine::Time::SetTimeScale(0);
    float scaled = 0;
    // SetUpdate(true) puts this sequence on unscaled time, so it advances at a time scale of 0;
    // the next one keeps to scaled time.
    Tweens::Sequence().Append(FloatTo(3, 0)).SetUpdate(true);
    Tweens::Sequence().Append(Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 3, 0));
    Tick();
    EXPECT_FLOAT_EQ(_value, 3);
    EXPECT_FLOAT_EQ(scaled, 0);  // scaled time stands still, so does this one
    engine::Time::SetTimeScale(1);
    Tick();
    EXPECT_FLOAT_EQ(scaled, 3);
}

TEST_F(SequenceTest, RestartLoopsReplayEveryStepFromItsStart) {
    int redDone = 0;
    Tweens::Sequence()
        .Append(FloatTo(1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++redDone; }))
        .Append(FloatTo(0, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1);
    Play(0.125f);
    EXPECT_FLOAT_EQ(_value, 0.25f);
    // At 0.625 s the second step is a quarter done, 1 - 0.25 = 0.75; the next Play reaches 1.125
    // s, an eighth into the second loop and on the way up again.
    Play(0.5f);
    EXPECT_FLOAT_EQ(_value, 0.75f);
    Play(0.5f);
    EXPECT_FLOAT_EQ(_value, 0.25f);
    Play(2);
    // At 3.125 s the first step has ended at 0.5, 1.5 and 2.5, and its callback fires again in
    // each loop.
    EXPECT_EQ(redDone, 3);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheStepsBackwardsAndTheSequenceEaseBendsTheWhole) {
    int steps = 0;
    Tweens::Sequence()
        .Append(FloatTo(1, 1).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; });
    Play(1.25f);
    // A quarter into the backward loop, so 1 - 0.25.
    EXPECT_FLOAT_EQ(_value, 0.75f);
    Play(1);
    EXPECT_FLOAT_EQ(_value, 0);
    EXPECT_EQ(steps, 2);

    float eased = 0;
    Tweens::Sequence()
        .Append(Tweens::To([&] { return eased; }, [&](float v) { eased = v; }, 1, 1).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    Play(0.5f);
    // The sequence's ease bends its playhead: halfway through, InQuad puts it at 0.25, and the
    // linear step inside shows that place.
    EXPECT_FLOAT_EQ(eased, 0.25f);
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    Sequence inner = Tweens::Sequence()
                         .Append(FloatTo(1, 0.5f).SetEase(Ease::Linear))
                         .Append(FloatTo(0, 0.5f).SetEase(Ease::Linear))
                         .SetLoops(2);
    bool done = false;
    Tweens::Sequence().AppendInterval(0.5f).Append(inner).OnComplete([&] { done = true; });
    // The inner sequence lasts 2 s with its loops and fills 0.5 to 2.5 of the parent, so this is
    // 0.25 s into its first rise.
    Play(0.75f);
    EXPECT_FLOAT_EQ(_value, 0.5f);
    Play(1);
    EXPECT_FLOAT_EQ(_value, 0.5f);  // a quarter into the inner second loop
    EXPECT_FALSE(done);
    Play(0.75f);
    EXPECT_FLOAT_EQ(_value, 0);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, KillWithCompleteAppliesEveryEndValueAndCallback) {
    float second = 0;
    bool callback = false, completed = false;
    Sequence s = Tweens::Sequence()
                     .Append(FloatTo(4, 1))
                     .Append(Tweens::To([&] { return second; }, [&](float v) { second = v; }, 2, 1))
                     .AppendCallback([&] { callback = true; })
                     .OnComplete([&] { completed = true; });
    Play(0.25f);
    // At 0.25 s the second tween and the callback have not been reached, so completing has to run
    // through steps that never started.
    s.Kill(true);
    EXPECT_FLOAT_EQ(_value, 4);
    EXPECT_FLOAT_EQ(second, 2);
    EXPECT_TRUE(callback);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingATargetMidSequenceEndsTheWholeSequenceWhereItStands) {
    // Its address alone matters, as the key by which Kill finds the tween.
    int target = 0;
    bool later = false;
    Sequence s =
        Tweens::Sequence().Append(FloatTo(1, 1).SetEase(Ease::Linear).SetTarget(&target)).AppendCallback([&] {
            later = true;
        });
    Play(0.5f);
    // Killing by target takes the sequence down with the step and leaves the value where it was,
    // whereas a kill through a nested tween's own handle lets the other steps go on.
    EXPECT_EQ(Tweens::Kill(&target), 1);
    Play(1);
    EXPECT_FLOAT_EQ(_value, 0.5f);
    EXPECT_FALSE(later);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DestroyingAnObjectKillsTheSequencesThatAnimateIt) {
    engine::SceneObject* a = Object("A");
    engine::SceneObject* b = Object("B");
    Sequence s = Tweens::Sequence()
                     .Append(engine::DOScale(a->transform(), 2, 1))
                     .Append(engine::DOMove(b->transform(), {5, 0, 0}, 1));
    Play(0.5f);
    // Only a's scaling has begun; b's move waits for the 1 s mark. It must not run although b
    // still exists, or b would stand at x = 5 by the end.
    engine::SceneObject::Destroy(a);
    Play(2);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(b->transform().position(), (Vector3{0, 0, 0}));
}

TEST_F(SequenceTest, KillingOneNestedTweenLeavesTheRestPlaying) {
    float other = 0;
    Tween nested = FloatTo(1, 1);
    Sequence s = Tweens::Sequence().Append(nested).Join(
        Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear));
    Play(0.5f);
    nested.Kill();
    // Compared with itself rather than a number, since this tween sets no ease of its own.
    const float frozen = _value;
    Play(0.25f);
    EXPECT_FLOAT_EQ(_value, frozen);
    EXPECT_FLOAT_EQ(other, 0.75f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, ASequenceCanKillItselfOrItsTargetsFromInside) {
    // Declared ahead of the chain because the callback captures it by reference; it is assigned
    // before Play can run that callback.
    Sequence s;
    bool after = false;
    s = Tweens::Sequence().Append(FloatTo(1, 0.25f)).AppendCallback([&] { s.Kill(); }).AppendCallback([&] {
        after = true;
    });
    Play(0.5f);
    // Both callbacks sit at 0.25 s, so the kill has to stop even those due at the same moment.
    EXPECT_FALSE(after);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAMessage) {
    engine::Log::SetEchoToStderr(false);
    // Starts the error count from zero, so the five refusals below are all it holds.
    engine::Log::ResetCounters();
    Tween playing = FloatTo(1, 1);
    Play(0.125f);
    Sequence a = Tweens::Sequence().Append(playing);  // already playing: refused
    Tween shared = FloatTo(2, 1);
    a.Append(shared);
    Sequence b = Tweens::Sequence().Append(shared);  // already in a: refused
    a.Append(a);                                     // itself: refused
    b.Append(a);                                     // fine: a nests in b
    a.Append(b);                                     // b holds a: refused
    Play(0.125f);
    b.Append(FloatTo(3, 1));  // b has started: refused
    engine::Log::SetEchoToStderr(true);
    EXPECT_EQ(engine::Log::ErrorCount(), 5);
    // Just shared counts: had playing been taken in as well, the length would be 2.
    EXPECT_FLOAT_EQ(a.Duration(), 1);
    EXPECT_TRUE(playing.IsActive());
    // `playing`, b holding a, and the refused last tween, which plays on its own.
    EXPECT_EQ(manager().activeCount(), 3u);
}

}  // namespace
}  // namespace floe::test
