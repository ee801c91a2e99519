/*
 * Checks two button animations frame by frame: a ripple that grows from the point of a press, and
 * a breathing scale on the play button. RippleTest sends mouse events to a button and reads the
 * circle image's position, scale and colour one or more frames later. PlayButtonTest hides and
 * shows the menu above the button and reads the button's scale to see whether the pulse starts
 * over.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/kit/animation/UIButtonAndroidNativeAnimation.h"
#include "game/kit/animation/UIButtonSpecialPlayGameAnimation.h"
#include "tests/game/kit/animation/AnimationFixture.h"
#include "tests/support/UiFixture.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Time;
using engine::Vector2;

// A 200 x 100 button in the middle of a 540 x 960 screen canvas, pressed with real mouse events.
class RippleTest : public UiFixture {
  protected:
    // The button is centred on (270, 480) and spans x from 170 to 370, which is where the offsets
    // expected by the tests come from. The closing tick gives the new components a frame before a
    // test reads or presses them.
    void SetUp() override {
        UiFixture::SetUp();
        StartEvents();
        engine::Canvas* canvas = MakeCanvas("Canvas");
        Image* face = MakeImage("Play", canvas->sceneObject(), {0.5f, 0.5f}, {200, 100});
        _button = face->sceneObject()->AddComponent<engine::Button>();
        // The circle sits at the button's centre and lets the press through to the button.
        _circle = MakeImage("Ripple", face->sceneObject(), {0.5f, 0.5f}, {240, 240}, {0, 0}, false);
        // Differs from pressedColor, so finding {1, 1, 1, 0.8} later proves that the animation
        // painted the circle.
        _circle->SetColor({0.3f, 0.3f, 0.3f, 0.2f});
        UIButtonAndroidNativeAnimation::Def def;
        def.pressedColor = {1, 1, 1, 0.8f};
        def.circleImage = _circle;
        face->sceneObject()->AddComponent<UIButtonAndroidNativeAnimation>(def);
        Tick(1, kFrame);
    }
    void TearDown() override {
        // The time scale is global and one test sets it to 0; left there, it could freeze the
        // tests that follow.
        Time::SetTimeScale(1);
        UiFixture::TearDown();
    }
    void Press(float x, float y) {
        MouseMove(x, y);
        MouseButton(true, x, y);
        Tick(1, kFrame);
    }
    void Release(float x, float y) {
        MouseButton(false, x, y);
        Tick(1, kFrame);
    }
    engine::RectTransform& circle() const { return *_circle->rectTransform(); }

    engine::Button* _button = nullptr;
    Image* _circle = nullptr;
};

TEST_F(RippleTest, StartsHiddenAtTheCentreInThePressedColour) {
    EXPECT_EQ(circle().anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(circle().localScale().x, 0);
    EXPECT_EQ(_circle->color(), (Color{1, 1, 1, 0.8f}));
}

TEST_F(RippleTest, GrowsFromThePressAndFadesOutInHalfASecondWhilePaused) {
    // With scaled time stopped, the ripple can advance only on unscaled time.
    Time::SetTimeScale(0);
    Press(369, 480);  // at the right edge
    EXPECT_NEAR(circle().anchoredPosition().x, 99, 1e-3f);
    EXPECT_NEAR(circle().anchoredPosition().y, 0, 1e-3f);
    const float early = circle().localScale().x;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.2f);
    EXPECT_GT(_circle->color().a, 0.8f) << "the ripple starts opaque";
    Release(369, 480);

    // Press and Release tick once each, so 33 frames have run by the end of this, one more than
    // the 32 that make half a second.
    Tick(31, kFrame);  // 0.5 s after the press
    EXPECT_FLOAT_EQ(circle().localScale().x, 1);
    EXPECT_FLOAT_EQ(circle().localScale().y, 1);
    EXPECT_FLOAT_EQ(_circle->color().a, 0);
    EXPECT_FLOAT_EQ(_circle->color().r, 1);
}

TEST_F(RippleTest, ANewPressStartsANewRippleWhereItLands) {
    Press(300, 480);
    Release(300, 480);
    Tick(10, kFrame);
    Press(200, 460);
    // 200 - 270 = -70 and 460 - 480 = -20, measured from the button's centre. The first ripple sat
    // at +30, so the circle has moved, and the small scale shows that growth began again.
    EXPECT_NEAR(circle().anchoredPosition().x, -70, 1e-3f);
    EXPECT_NEAR(circle().anchoredPosition().y, -20, 1e-3f);
    EXPECT_LT(circle().localScale().x, 0.2f);
}

TEST_F(RippleTest, AButtonThePlayerCannotUseShowsNoRipple) {
    _button->SetInteractable(false);
    Tick(1, kFrame);
    Press(369, 480);
    Release(369, 480);
    // With the press and release this makes 42 frames, longer than a whole ripple, so one that
    // started late would show as well.
    Tick(40, kFrame);
    EXPECT_EQ(circle().anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(circle().localScale().x, 0);
    EXPECT_EQ(_circle->color(), (Color{1, 1, 1, 0.8f}));
}

// ---- the play button's breathing

class PlayButtonTest : public AnimationFixture {
  protected:
    // Exactly one of the two start triggers is on, so a test sees the effect of that one alone.
    // The button hangs under the menu, so switching the menu off and on disables and enables it
    // too.
    UIButtonSpecialPlayGameAnimation* PlayButton(bool animateOnEnable) {
        _menu = SceneObject::CreateWithRect("Main menu");
        _button = UiElement("Play", _menu);
        UIButtonSpecialPlayGameAnimation::Def def;
        def.animateOnEnable = animateOnEnable;
        def.animateOnStart = !animateOnEnable;
        def.startDelay = 0.25f;
        return _button->AddComponent<UIButtonSpecialPlayGameAnimation>(def);
    }
    float ScaleX() const { return _button->transform().localScale().x; }
    SceneObject* _menu = nullptr;
    SceneObject* _button = nullptr;
};

TEST_F(PlayButtonTest, WithAnimateOnEnableShowingTheMenuAgainRestartsFromRestWithTheFullDelay) {
    auto* pulse = PlayButton(true);
    EXPECT_TRUE(pulse->Animating()) << "enabling started it before its first frame";
    Play(0.45f);
    ASSERT_GT(ScaleX(), 1.01f);

    _menu->SetActive(false);
    Play(1);
    _menu->SetActive(true);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    // 0.2 s comes to 13 frames, about 0.203 s, still inside the 0.25 s delay. The next 0.2 s
    // brings the total to about 0.406 s, well into the pulse.
    Play(0.2f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "the start delay was skipped";
    Play(0.2f);
    EXPECT_GT(ScaleX(), 1.01f);
}

TEST_F(PlayButtonTest, WithoutItThePulseDoesNotResumeAfterTheMenuIsShownAgain) {
    auto* pulse = PlayButton(false);
    Tick(1, kFrame);
    Play(0.45f);
    ASSERT_GT(ScaleX(), 1.01f);

    _menu->SetActive(false);
    _menu->SetActive(true);
    // Taken after the menu is back. Finding the same sequence four seconds later shows that no new
    // one was built meanwhile, although Animating() still reports true.
    const engine::Sequence last = pulse->AnimationSequence();
    Play(4);
    EXPECT_TRUE(pulse->Animating());
    EXPECT_EQ(pulse->AnimationSequence(), last);
}

}  // namespace
}  // namespace floe::test
