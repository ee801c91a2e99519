#include <gtest/gtest.h>

#include <iterator>

#include "bench/support/CountingAllocator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/kit/util/NumberFormat.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIViewScore.h"
#include "scenes/screens/ScreenKit.h"
#include "tests/game/presentation/ui/ScreensFixture.h"
#include "tools/malloc_counter/MallocCounter.h"

namespace {

// Drawn frames after which every picture on the HUD that stands still has its prepared copy.
constexpr int kWarmFrames = 60;

class HudCounterAllocationsTest : public floe::test::ScreensFixture {
  protected:
    // One frame of play with the counters showing these: logic, then the whole view drawn. The coin
    // label is given its text as its counter gives it, as a coin count also saves the game.
    void Frame(int32_t score, int32_t coins) {
        _game->SetScore(score, 0);
        _refs.coinText->SetText(floe::FormatNumberN0(coins));
        Tick();
        _renderer->DrawFrame(false);
    }
};

// The HUD's score and coin labels show a new number every frame of play. Their digits are rendered while
// the screens load, so laying the numbers out and drawing them again takes nothing from the heap, SDL_ttf's
// and HarfBuzz's allocations included, from the first number on.
TEST_F(HudCounterAllocationsTest, ChangingCountersAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "a counter counts with a routine, and under AddressSanitizer routine frames are not pooled";
#endif
    Build({}, 540, 960);
    // The world behind the HUD is drawn by copies of SDL's own, which are not what this is about.
    Find("Floe")->SetActive(false);
    ui().DisplayUIGame();
    RunFor(0.5f);
    engine::Text* score = _refs.scoreView->CounterText();
    engine::Text* coins = _refs.coinText;
    ASSERT_TRUE(score && coins);
    // A label's first picture makes its texture; once its text has changed and outgrown it, the new one
    // has room for several more digits. The pictures drawn here are wider than any that follow.
    Frame(1, 1250);
    // The HUD's pictures that stand still are prepared at their drawn size over the first drawn frames,
    // once; the counters keep changing size, so they never are.
    for (int i = 0; i < kWarmFrames; ++i)
        Frame(88888, 88888);
    const int scoreRenders = score->renderCount(), coinRenders = coins->renderCount();
    const size_t before = floe::bench::AllocationCount();
    for (int32_t v : {4, 57, 98, 305, 1290, 86, 7, 64, 1999, 4321})
        Frame(v, 1250 + v);
    EXPECT_EQ(floe::bench::AllocationCount() - before, 0u) << "heap allocations while the counters changed";
    EXPECT_EQ(score->renderCount() - scoreRenders, 10) << "the score label was drawn anew each frame";
    EXPECT_EQ(coins->renderCount() - coinRenders, 10) << "the coin label was drawn anew each frame";
    EXPECT_EQ(score->text(), "4,321");
}

// A label of rich text whose numbers change, in runs longer than a short string holds in place (a world
// popup's line, a dialog's), made by the screens' own kit on the HUD's canvas: parsed and laid out
// again into the runs and segments it had.
TEST_F(HudCounterAllocationsTest, ChangingRichTextAllocatesNothingOnceWarm) {
    Build({}, 540, 960);
    Find("Floe")->SetActive(false);
    ui().DisplayUIGame();
    floe::ScreenKit::Placement place;
    place.size = {500, 200};
    floe::ScreenKit::LabelStyle style;
    style.fontSize = 24;
    engine::Text* label = floe::ScreenKit::Label("Tally", _refs.canvas->sceneObject(), "", place, style);
    ASSERT_TRUE(label->richText());
    RunFor(0.5f);
    auto show = [&](int32_t v) {
        label->SetText("<color=#FFC857>" + floe::FormatNumberN0(v) + "</color> coins gathered so far, <b>" +
                       floe::FormatNumberN0(v * 3) + "</b> points");
        Tick();
        _renderer->DrawFrame(false);
    };
    // Every digit met in both weights, and the widest picture first.
    for (int32_t v : {1, 123456789, 29863, 74, 45678})
        show(v);
    for (int i = 0; i < kWarmFrames; ++i)
        show(45678);
    const size_t still = floe::bench::AllocationCount();
    for (int i = 0; i < 10; ++i)
        show(45678);  // the same text: the label stands still
    const size_t standing = floe::bench::AllocationCount() - still;
    const int renders = label->renderCount();
    const size_t before = floe::bench::AllocationCount();
    for (int32_t v : {4, 57, 98, 305, 1290, 86, 7, 64, 1999, 4321})
        show(v);
    EXPECT_EQ(floe::bench::AllocationCount() - before, standing)
        << "heap allocations while the label changed";
    EXPECT_EQ(label->renderCount() - renders, 10);
}

// A label that punches in (a world popup's line, a reward) is drawn a little larger and at its own size
// in turn, its text unchanged. On the software renderer SDL maps a picture anew whenever its copies
// switch between scaled and unscaled, so its unscaled copies must come from the device's kept copies,
// which read the label's texels.
TEST_F(HudCounterAllocationsTest, LabelPunchingInAllocatesNothingOnceWarm) {
    if (floe::MallocCounter::level() != floe::MallocCounter::Level::Malloc)
        GTEST_SKIP() << "this build counts " << floe::MallocCounter::levelName()
                     << " only (the sanitizer owns malloc); SDL's allocations cannot be seen";
    Build({}, 540, 960);
    Find("Floe")->SetActive(false);
    ui().DisplayUIGame();
    floe::ScreenKit::Placement place;
    place.size = {300, 80};
    floe::ScreenKit::LabelStyle style;
    style.fontSize = 40;
    engine::Text* label = floe::ScreenKit::Label("Punch", _refs.canvas->sceneObject(), "+25", place, style);
    RunFor(0.5f);
    // Its own size, then a touch larger, as a punch of the scale swings about 1.
    const float scales[] = {1.0f, 1.06f, 1.0f, 1.13f, 1.0f, 0.94f};
    int step = 0;
    auto frame = [&] {
        const float s = scales[step++ % std::size(scales)];
        label->sceneObject()->transform().SetLocalScale({s, s, 1});
        Tick();
        _renderer->DrawFrame(false);
    };
    for (int i = 0; i < kWarmFrames; ++i)
        frame();
    const int renders = label->renderCount();
    const size_t before = floe::bench::AllocationCount();
    for (int i = 0; i < 24; ++i)
        frame();
    EXPECT_EQ(floe::bench::AllocationCount() - before, 0u) << "heap allocations while the label punched";
    EXPECT_EQ(label->renderCount(), renders) << "the label's text did not change: it is not laid out again";
}

}  // namespace
