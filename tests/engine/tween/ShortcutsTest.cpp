/*
 * Starts tweens on transforms, UI rectangles and a small component, steps the engine forward, and
 * checks the values left at chosen moments. ShortcutsTest makes one scene object per test and
 * offers two clocks: Play from the base fixture for readings at known times, and Sample for
 * effects whose peaks must be caught between start and end. Tweens advance only in ticks, so a
 * reading shows the state after the latest step. The parameterised suites run one body over
 * several modes, with the expected outcome carried in the case.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "tests/engine/tween/TweenFixture.h"

namespace floe::test {
namespace {

using engine::Ease;
using engine::RotateMode;
using engine::ShakeDirections;
using engine::Transform;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;

constexpr float kSample = 1.0f / 64;

class ShortcutsTest : public TweenFixture {
  protected:
    void SetUp() override {
        // The base set-up has to finish first, because the object is created in the engine it
        // prepares.
        TweenFixture::SetUp();
        _object = Object();
    }
    Transform& transform() { return _object->transform(); }
    // Ticks `seconds` in fine steps, calling `sample` after each.
    template <class F>
    void Sample(float seconds, F&& sample) {
        // Adding a half rounds to the nearest step instead of cutting down: 0.5 s gives 32 steps
        // and 1 s gives 64.
        const int steps = static_cast<int>(seconds / kSample + 0.5f);
        for (int i = 0; i < steps; ++i) {
            Tick(1, kSample);
            sample();
        }
    }
    // Not deleted here. After a test destroys the object, transform() must not be called.
    engine::SceneObject* _object = nullptr;
};

// ---- punch

struct PunchCase {
    float elasticity;
    // Whether the scale is expected to drop below its starting 1 on the way back.
    bool swingsPastStart;
};

class PunchTest : public ShortcutsTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchTest, PushesByThePunchAndSpringsBackToTheStart) {
    transform().SetLocalScale({1, 1, 1});
    engine::DOPunchScale(transform(), {0.5f, 0.5f, 0.5f}, 1.0f, 5, GetParam().elasticity);
    // Both extremes begin at the resting scale, so a stiff punch that never goes below 1 leaves
    // lowest at 1.
    float highest = 1, lowest = 1;
    Sample(1.0f, [&] {
        highest = std::max(highest, transform().localScale().x);
        lowest = std::min(lowest, transform().localScale().x);
    });
    // Start 1 plus punch 0.5 gives a peak of 1.5. The tolerance allows for a peak that falls
    // between two samples.
    EXPECT_NEAR(highest, 1.5f, 0.01f);
    if (GetParam().swingsPastStart) {
        // Below 0.8 means a swing of more than 0.2 past the start, two fifths of the punch.
        EXPECT_LT(lowest, 0.8f);
    } else {
        EXPECT_GE(lowest, 1.0f - 1e-5f);
    }
    // Compared exactly: the end has to restore the stored start, not merely settle close to it.
    EXPECT_EQ(transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(manager().activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Elasticity, PunchTest, ::testing::Values(PunchCase{1, true}, PunchCase{0, false}),
                         [](const auto& info) { return info.param.elasticity > 0 ? "Elastic" : "Stiff"; });

TEST_F(ShortcutsTest, PunchRotationTurnsAndComesBack) {
    engine::DOPunchRotation(transform(), {0, 0, 30}, 0.5f, 4);
    float widest = 0;
    Sample(0.5f, [&] {
        // Euler z reads back in [0, 360), so a swing of -30 appears as 330. DeltaAngle folds that
        // to -30 and fabs counts swings to either side alike.
        widest = std::max(widest, std::fabs(engine::mathf::DeltaAngle(0, transform().localEulerAngles().z)));
    });
    EXPECT_NEAR(widest, 30, 1);
    EXPECT_NEAR(engine::Quaternion::Angle(transform().localRotation(), engine::Quaternion::Identity()), 0,
                0.01f);
}

// ---- shake

struct ShakeCase {
    ShakeDirections directions;
    bool fadeOut;
};

class ShakeTest : public ShortcutsTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, StaysWithinTheStrengthAndEndsAtTheStart) {
    // A home away from the origin shows up a shake that sets its offset as the position instead of
    // adding it to the start.
    const Vector3 home{3, 4, -10};
    transform().SetLocalPosition(home);
    bool done = false;
    engine::DOShakePosition(transform(), 1.0f, 2.0f, 10, 90, GetParam().fadeOut, GetParam().directions)
        .OnComplete([&] { done = true; });
    float early = 0, late = 0, farthest = 0;
    float elapsed = 0;
    Sample(1.0f, [&] {
        elapsed += kSample;
        const Vector3 offset = transform().localPosition() - home;
        EXPECT_FLOAT_EQ(offset.z, 0);  // a single strength shakes in the plane of the game
        const float d = offset.Magnitude();
        farthest = std::max(farthest, d);
        // Early covers samples 1 to 16 and late covers 48 to 63. The sample at 1 s is left out
        // because the shake is already home by then.
        if (elapsed <= 0.25f) early = std::max(early, d);
        if (elapsed >= 0.75f && elapsed < 1.0f) late = std::max(late, d);
    });
    EXPECT_LE(farthest, 2.0f + 1e-4f);
    EXPECT_GT(early, 1.0f);
    // Only a fading shake has to be weaker near its end; a steady one is held just to the overall
    // strength.
    if (GetParam().fadeOut) {
        EXPECT_LT(late, early * 0.5f);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(transform().localPosition(), home);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShakeTest,
                         ::testing::Values(ShakeCase{ShakeDirections::Alternating, true},
                                           ShakeCase{ShakeDirections::FullyRandom, true},
                                           ShakeCase{ShakeDirections::Alternating, false}),
                         [](const auto& info) {
                             // The test framework needs a unique name of letters, digits or
                             // underscores for each case, so both fields go into it.
                             std::string name = info.param.directions == ShakeDirections::Alternating
                                                    ? "Alternating"
                                                    : "FullyRandom";
                             return name + (info.param.fadeOut ? "FadingOut" : "Steady");
                         });

// ---- blendable moves

TEST_F(ShortcutsTest, BlendableMovesAddUpWithEachOtherAndWithOtherChanges) {
    transform().SetPosition({1, 1, 0});
    engine::DOBlendableMoveBy(transform(), {2, 0, 0}, 1).SetEase(Ease::Linear);
    engine::DOBlendableMoveBy(transform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    engine::DOBlendableMoveBy(transform(), {0, 3, 0}, 0.5f).SetEase(Ease::Linear);
    Play(0.5f);
    // Half of 2 and half of 1 add 1.5 to x, giving 2.5. The shorter move has finished, so y is 1 +
    // 3.
    ExpectNear(transform().position(), {2.5f, 4, 0});
    transform().Translate({10, 0, 0});  // something else pushes it meanwhile
    Play(0.5f);
    // 2.5 + 10 from the push + the remaining 1.5 = 14. A tween that wrote absolute positions would
    // wipe out the push.
    ExpectNear(transform().position(), {14, 4, 0});
}

// ---- rotation

struct RotationCase {
    const char* name;
    RotateMode mode;
    float startZ;
    // A target angle for the Fast modes, but an amount to add for WorldAxisAdd: starting at 10 and
    // adding 360 passes 100, 190 and 280.
    float endZ;
    float quarter, half, threeQuarters, end;  // Euler z in [0, 360) along the way
};

class RotationTest : public ShortcutsTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, TurnsTheWayItsModeSays) {
    const RotationCase& c = GetParam();
    transform().SetEulerAngles({0, 0, c.startZ});
    engine::DORotate(transform(), {0, 0, c.endZ}, 1.0f, c.mode).SetEase(Ease::Linear);
    auto z = [this] { return transform().eulerAngles().z; };
    auto expectAngle = [](float actual, float expected) {
        // Compares around the circle, so 359.99 passes for an expected 0 where plain subtraction
        // would fail.
        EXPECT_NEAR(engine::mathf::DeltaAngle(actual, expected), 0, 0.05f) << actual << " vs " << expected;
    };
    Play(0.25f);
    expectAngle(z(), c.quarter);
    Play(0.25f);
    expectAngle(z(), c.half);
    Play(0.25f);
    expectAngle(z(), c.threeQuarters);
    Play(0.25f);
    expectAngle(z(), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RotationTest,
    ::testing::Values(
        RotationCase{"FullTurnForwards", RotateMode::FastBeyond360, 0, -360, 270, 180, 90, 0},
        // Read back after whole turns, the angle sits a hair under 360: still one turn.
        RotationCase{"FullTurnAfterTwoTurns", RotateMode::FastBeyond360, -720, -360, 270, 180, 90, 0},
        RotationCase{"FullTurnBackwards", RotateMode::FastBeyond360, 0, 360, 90, 180, 270, 0},
        RotationCase{"ShortestAcrossZero", RotateMode::Fast, 350, 10, 355, 0, 5, 10},
        RotationCase{"ShortestTo35", RotateMode::Fast, 0, 35, 8.75f, 17.5f, 26.25f, 35},
        RotationCase{"AddedAboutTheWorldAxis", RotateMode::WorldAxisAdd, 10, 360, 100, 190, 280, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- UI rectangles

TEST_F(ShortcutsTest, RectTweensSlideInFromAJumpWhilePausedAndDieWithDOKill) {
    engine::SceneObject* panel = engine::SceneObject::CreateWithRect("Panel");
    engine::RectTransform& rect = *panel->rectTransform();
    // With game time stopped, only tweens marked SetUpdate(true) can move.
    engine::Time::SetTimeScale(0);
    // The screen animator's slide-in: jump off screen, then slide to the centre, in real time.
    engine::DOAnchorPos3D(rect, {0, 1000, 0}, 0).SetUpdate(true);
    // Starts from the 1000 set by the jump made just before it, so half of its 0.5 s leaves y at
    // 500.
    engine::DOAnchorPos3D(rect, {0, 0, 0}, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    engine::DOSizeDelta(rect, {300, 50}, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Play(0.25f);
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{0, 500}));
    // Halfway from the rectangle's initial 100 by 100 to 300 by 50.
    EXPECT_EQ(rect.sizeDelta(), (Vector2{200, 75}));
    // The jump finished in the first step, so just the slide and the resize are left to kill.
    EXPECT_EQ(engine::DOKill(rect), 2);
    Play(0.5f);
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{0, 500}));
}

// A module's own shortcut, built the way the colour and fill shortcuts of the renderers are.
class Tint final : public engine::Component {
  public:
    engine::Color color() const { return _color; }
    void SetColor(engine::Color c) { _color = c; }

  private:
    engine::Color _color = engine::Color::White();
};

// The lambdas hold a reference to the component, so the tween must not outlive it. Passing tint as
// the target is what ties the two together.
engine::Tween DOFade(Tint& tint, float alpha, float duration) {
    return engine::Tweens::ToAlpha(
        tint, [&tint] { return tint.color(); }, [&tint](engine::Color c) { tint.SetColor(c); }, alpha,
        duration);
}

TEST_F(ShortcutsTest, ComponentTweensTargetTheComponentAndDieWithItsObject) {
    Tint* tint = _object->AddComponent<Tint>();
    engine::Tweens::To(
        *tint, [tint] { return tint->color(); }, [tint](engine::Color c) { tint->SetColor(c); },
        engine::Color{0, 0, 0, 1}, 1.0f)
        .SetEase(Ease::Linear);
    DOFade(*tint, 0, 1.0f).SetEase(Ease::Linear);  // shares the colour: only the alpha moves
    Play(0.5f);
    // Red at half shows that the fade, which writes the whole colour back, keeps the red the other
    // tween has just set.
    EXPECT_NEAR(tint->color().r, 0.5f, 1e-5f);
    EXPECT_NEAR(tint->color().a, 0.5f, 1e-5f);
    EXPECT_TRUE(engine::Tweens::IsTweening(tint));
    engine::SceneObject::Destroy(_object);
    // Destruction takes effect at the end of a frame, so one more step is needed before counting.
    Play(0.125f);
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(ShortcutsTest, WorldMovesReachWorldPositionsUnderAMovedParent) {
    engine::SceneObject* parent = Object("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    _object->SetParent(parent);
    // Tweens run in creation order: the parent settles first in each step, then the child is placed.
    engine::DOScale(parent->transform(), 4, 0.5f);
    engine::DOMove(transform(), {20, 4, 0}, 0.5f);
    Play(0.5f);
    // At the end the parent sits at x 10 with scale 4, so the child's local position has to be
    // (2.5, 1) to land on (20, 4).
    ExpectNear(transform().position(), {20, 4, 0}, 1e-3f);
    EXPECT_EQ(parent->transform().localScale(), (Vector3{4, 4, 4}));
}

}  // namespace
}  // namespace floe::test
