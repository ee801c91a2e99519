/*
 * Checks a progress bar view by what it leaves on its parts: fill amount, tint, flash alpha, label
 * text and position. Bar() has to run first in a test, since it builds those parts and leaves
 * pointers to them in the fixture for the assertions. A test then calls the view, moves time on
 * with Tick or Play and reads the parts back. A new value arrives in two ways: an update animates
 * over 0.15 s of scaled time, while a set-up lands at once. The colour gradient is checked on its
 * own at the end, without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/kit/animation/ProgressBarView.h"
#include "tests/game/kit/animation/AnimationFixture.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Vector3;
using BarTextType = ProgressBarView::BarTextType;

// The two ends of the gradient differ in red and green only, so a blend is easy to work out: at 25
// % it is 0.75 red and 0.25 green.
constexpr Color kEmpty{1, 0, 0, 1};
constexpr Color kFull{0, 1, 0, 1};

// A health bar as the scene builds one: the filled bar, its tint, the flash over it and the label.
class ProgressBarViewTest : public AnimationFixture {
  protected:
    // Takes the def by value and overwrites just the images, the label and the gradient, so
    // switches the caller set, such as the text type, survive. The parts must exist before the
    // view is added, because the def carries pointers to them.
    ProgressBarView* Bar(ProgressBarView::Def def = {}) {
        _root = SceneObject::CreateWithRect("Health bar");
        Image::Def filled;
        filled.type = Image::Type::Filled;
        _bar = SceneObject::CreateWithRect("Bar", _root)->AddComponent<Image>(filled);
        Image::Def tint;
        tint.color = {0.2f, 0.4f, 0.6f, 1};
        _tint = SceneObject::CreateWithRect("Fill", _root)->AddComponent<Image>(tint);
        Image::Def flash;
        // Starts transparent, so an alpha above 0 later on can only come from the view.
        flash.color = {1, 1, 1, 0};
        _flash = SceneObject::CreateWithRect("Flash", _root)->AddComponent<Image>(flash);
        _label = SceneObject::CreateWithRect("Label", _root)->AddComponent<engine::Text>();
        def.barImage = _bar;
        def.barFillImage = _tint;
        def.barFlashImage = _flash;
        def.barText = _label;
        def.barGradient = ColorGradient({{0, kEmpty}, {1, kFull}});
        return _root->AddComponent<ProgressBarView>(def);
    }

    // These stay null until Bar() has run.
    SceneObject* _root = nullptr;
    Image* _bar = nullptr;
    Image* _tint = nullptr;
    Image* _flash = nullptr;
    engine::Text* _label = nullptr;
};

struct LabelCase {
    const char* name;
    BarTextType type;
    int32_t current, max;
    const char* label;
};

class ProgressBarLabelTest : public ProgressBarViewTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ProgressBarLabelTest, WritesTheValueInItsFormat) {
    ProgressBarView::Def def;
    def.barTextType = GetParam().type;
    ProgressBarView* bar = Bar(def);
    bar->UpdateProgressBar(GetParam().current, GetParam().max);
    EXPECT_EQ(_label->text(), GetParam().label);
    // The cast comes before the division; in whole numbers 3 / 7 would be 0. The ratio is not
    // clamped either: 150 of 100 gives 1.5.
    EXPECT_FLOAT_EQ(bar->BarPercentage(),
                    static_cast<float>(GetParam().current) / static_cast<float>(GetParam().max));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ProgressBarLabelTest,
    ::testing::Values(LabelCase{"Percentage", BarTextType::CurrentPercentage, 25, 100, "25%"},
                      LabelCase{"AmountOfMax", BarTextType::CurrentAmountAndMaxAmount, 3, 7, "3/7"},
                      // 3 of 7 is 42.857 %, cut to a whole number, never rounded up.
                      LabelCase{"PercentageOfHundred", BarTextType::CurrentPercentageAndTotalPercentage, 3, 7,
                                "42/100"},
                      LabelCase{"Amount", BarTextType::CurrentAmount, 5, 10, "5"},
                      // Nothing clamps an amount above the maximum.
                      LabelCase{"AboveTheMaximum", BarTextType::CurrentPercentage, 150, 100, "150%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressBarViewTest, TakesItsTintsSourceColourAndStartsFull) {
    ProgressBarView* bar = Bar();
    ExpectNear(bar->BarSourceColor(), {0.2f, 0.4f, 0.6f, 1});
    // The full bar is the starting point that the animated tests below count down from.
    EXPECT_EQ(_bar->fillAmount(), 1);
}

TEST_F(ProgressBarViewTest, UpdateAnimatesTheFillFlashesAndTintsByTheGradient) {
    ProgressBarView* bar = Bar();
    bar->UpdateProgressBar(25, 100);
    EXPECT_EQ(_label->text(), "25%");
    // The amounts and the label change inside the call, before a frame has passed; only the
    // pictures need time.
    EXPECT_EQ(bar->CurrentBarAmount(), 25);
    EXPECT_EQ(bar->MaxBarAmount(), 100);

    // After one frame the tint already has its final colour, so it is set in one step and not
    // blended over the 0.15 s as the fill and flash are.
    Tick(1, kFrame);
    EXPECT_NEAR(_flash->color().a, 1 - kFrame / 0.15f, 1e-4f);
    ExpectNear(_tint->color(), {0.75f, 0.25f, 0, 1});
    Tick(4, kFrame);  // 5 frames into the 0.15 s, linear
    const float done = 5 * kFrame / 0.15f;
    // The fill falls from 1 to 0.25, a way of 0.75. With 64 frames a second, 5 frames are 0.078 s,
    // so done is about 0.52 and the fill about 0.61.
    EXPECT_NEAR(_bar->fillAmount(), 1 - 0.75f * done, 1e-4f);
    EXPECT_NEAR(_flash->color().a, 1 - done, 1e-4f);
    // Brings the total to about 0.18 s, past the end of the 0.15 s, so both values have settled.
    Play(0.1f);
    EXPECT_FLOAT_EQ(_bar->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(_flash->color().a, 0);
}

TEST_F(ProgressBarViewTest, SetUpShowsTheValueAtOnceWithoutAFlashEvenWhilePaused) {
    ProgressBarView* bar = Bar();
    // Time has to stop before the set-up call; otherwise a set-up that needed scaled time to
    // finish could pass as well.
    engine::Time::SetTimeScale(0);
    bar->SetupProgressBar(25, 100);
    EXPECT_FLOAT_EQ(_bar->fillAmount(), 0.25f);
    ExpectNear(_tint->color(), {0.75f, 0.25f, 0, 1});
    EXPECT_EQ(_label->text(), "25%");
    EXPECT_TRUE(bar->BarFlashImageEnabled());
    EXPECT_FLOAT_EQ(bar->BarAnimationDuration(), 0.15f);

    engine::Time::SetTimeScale(1);
    // 16 frames are 0.25 s, longer than a whole flash, so one that was merely held back by the
    // pause would show up here.
    for (int i = 0; i < 16; ++i) {
        Tick(1, kFrame);
        EXPECT_EQ(_flash->color().a, 0) << "set-up flashed";
    }
    EXPECT_FLOAT_EQ(_bar->fillAmount(), 0.25f);
}

TEST_F(ProgressBarViewTest, UpdatesFreezeWhileTheGameIsPaused) {
    ProgressBarView* bar = Bar();
    bar->UpdateProgressBar(50, 100);
    Play(0.05f);
    engine::Time::SetTimeScale(0);
    const float frozen = _bar->fillAmount();
    Play(1);
    EXPECT_EQ(_bar->fillAmount(), frozen);
    // Shows that the pause caught the fill on its way: a third of the time takes it from 1 to
    // about 0.83, still short of its goal of 0.5.
    EXPECT_GT(frozen, 0.5f);
}

TEST_F(ProgressBarViewTest, WithoutGradientOrLabelItTintsWithItsOwnColourAndEmptiesTheLabel) {
    ProgressBarView::Def def;
    def.barGradientEnabled = false;
    def.barTextEnabled = false;
    ProgressBarView* bar = Bar(def);
    // Both parts get wrong values first, so the test passes only if the view writes to them. The
    // expected tint is the one from Bar(), which means the view took its source colour before this
    // change.
    _label->SetText("old");
    _tint->SetColor(kFull);
    bar->UpdateProgressBar(1, 4);
    Tick(1, kFrame);
    EXPECT_EQ(_label->text(), "");
    ExpectNear(_tint->color(), {0.2f, 0.4f, 0.6f, 1});
}

TEST_F(ProgressBarViewTest, FollowsItsTargetAtAnOffsetUntilToldNotTo) {
    ProgressBarView* bar = Bar();
    SceneObject* penguin = SceneObject::Create("Penguin");
    penguin->transform().SetPosition({1, 2, 0});
    bar->SetFollowTargetTargetTransform(penguin);
    bar->SetFollowTargetTargetBufferPosition({0, 0.8f, 0});
    Tick(1, kFrame);
    // The root sits at target plus offset: 2 + 0.8 = 2.8 in y.
    ExpectNear(_root->transform().position(), {1, 2.8f, 0});

    penguin->transform().SetPosition({-3, 0, 0});
    Tick(1, kFrame);
    ExpectNear(_root->transform().position(), {-3, 0.8f, 0});

    // Switched off, the bar stays at its last place instead of returning to where it began.
    bar->SetFollowTargetEnabled(false);
    penguin->transform().SetPosition({5, 5, 0});
    Tick(1, kFrame);
    ExpectNear(_root->transform().position(), {-3, 0.8f, 0});

    bar->SetFollowTargetEnabled(true);
    // The target is cleared before the next frame, so the penguin's move to {5, 5, 0} is not
    // caught up on. With no target the bar holds its place although following is on.
    bar->SetFollowTargetTargetTransform(nullptr);
    Tick(1, kFrame);
    ExpectNear(_root->transform().position(), {-3, 0.8f, 0});
}

// ---- the gradient behind the tint

struct GradientCase {
    const char* name;
    ColorGradient gradient;
    float time;
    Color expected;
};

class ColorGradientTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(ColorGradientTest, Evaluates) {
    ExpectNear(GetParam().gradient.Evaluate(GetParam().time), GetParam().expected);
}

const ColorGradient kRedToGreen({{0, kEmpty}, {1, kFull}});
// Given out of order on purpose.
const ColorGradient kThreeKeys({{1, kFull}, {0.2f, kEmpty}, {0.6f, {1, 1, 0, 1}}});
// A fixed gradient does not blend: a key's colour holds up to the next key's time, so 0.49 is
// still red and 0.5 is green.
const ColorGradient kSteps({{0, kEmpty}, {0.5f, kFull}}, ColorGradient::Mode::Fixed);

// For the sorted keys, 0.8 lies halfway between yellow at 0.6 and green at 1, which gives {0.5, 1,
// 0, 1}. Times outside the keys take the nearest key's colour.
INSTANTIATE_TEST_SUITE_P(
    Keys, ColorGradientTest,
    ::testing::Values(GradientCase{"Blend", kRedToGreen, 0.25f, {0.75f, 0.25f, 0, 1}},
                      GradientCase{"AboveOneIsTheLastKey", kRedToGreen, 1.5f, kFull},
                      GradientCase{"BeforeTheFirstKeyIsItsColour", kThreeKeys, 0.1f, kEmpty},
                      GradientCase{"BetweenSortedKeys", kThreeKeys, 0.8f, {0.5f, 1, 0, 1}},
                      GradientCase{"FixedHoldsUntilTheNextKey", kSteps, 0.49f, kEmpty},
                      GradientCase{"FixedAtTheKey", kSteps, 0.5f, kFull},
                      GradientCase{"NoKeysIsWhite", ColorGradient(), 0.3f, Color::White()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace floe::test
