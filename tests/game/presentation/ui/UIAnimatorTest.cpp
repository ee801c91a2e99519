/*
 * Checks how one screen's panel is shown and hidden: where each animation starts and ends, how it
 * scales on the way, and what happens when a show and a hide overlap. The fixture builds a
 * controller, a canvas and a screen with one panel, and keeps pointers that Position and Scale
 * read, so a case has to call MakeScreen before using them. Cases then step the clock by hand and
 * compare the panel with the expected values. Cases with a table rebuild the whole scene for each
 * row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/presentation/ui/UIAnimator.h"
#include "game/presentation/ui/UIController.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using floe::UIAnimator;
using Show = UIAnimator::DisplayAnimationType;
using Hide = UIAnimator::HideAnimationType;

// A UI controller with its canvas and shared background, and one screen with its panel.
class UIAnimatorTest : public floe::test::EngineFixture {
  protected:
    // The frame has zero length, so start-up work is done while the clock stands still and a
    // case's own timing begins from there.
    UIAnimator* MakeScreen(UIAnimator::Def def = {}) {
        UIAnimator* animator = Build(def);
        Tick(1, 0);  // the controller's first frame
        return animator;
    }
    // The animator is added last, when the panel is already a child of the screen. Nothing passes
    // the panel to it, yet the background case expects UIRectTransform to be this panel, so keep
    // that order.
    UIAnimator* Build(const UIAnimator::Def& def) {
        engine::Engine::ConstructionScope scope;
        SceneObject* root = SceneObject::Create("UI Controller");
        floe::UIController::Def controller;
        controller.hideAllExceptFirstUIOnLaunch = false;  // the panel stays where each case puts it
        // The background needs a Button, because the background case fetches it and checks when it
        // can be pressed.
        controller.uiBackgroundPrefab = engine::Prefab("Background", [](SceneObject* parent) {
            SceneObject* o = SceneObject::CreateWithRect("Background", parent);
            o->rectTransform()->Stretch();
            o->AddComponent<engine::Image>();
            o->AddComponent<engine::Button>();
            return o;
        });
        _controller = root->AddComponent<floe::UIController>(controller);
        SceneObject* canvas = SceneObject::CreateWithRect("Canvas", root);
        canvas->AddComponent<engine::Canvas>();
        _screen = SceneObject::CreateWithRect("Screen", canvas);
        _screen->rectTransform()->Stretch();
        _panel = SceneObject::CreateWithRect("Panel", _screen)->rectTransform();
        _panel->SetSizeDelta({600, 400});
        return _screen->AddComponent<UIAnimator>(def);
    }
    Vector3 Position() const { return _panel->anchoredPosition3D(); }
    float Scale() const { return _panel->localScale().x; }
    // Passes when the points are less than 0.001 apart, which leaves room for float rounding in
    // the tweens. A failure prints both points.
    static ::testing::AssertionResult Near(Vector3 a, Vector3 b) {
        if ((a - b).Magnitude() < 1e-3f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                             << ", " << b.y << ", " << b.z << ")";
    }

    floe::UIController* _controller = nullptr;
    SceneObject* _screen = nullptr;
    engine::RectTransform* _panel = nullptr;
};

TEST_F(UIAnimatorTest, ByDefaultAScreenPopsInWithAnOvershootAndShrinksAwayOnRealTime) {
    UIAnimator* a = MakeScreen();
    engine::Time::SetTimeScale(0);  // paused games animate their screens all the same
    a->DisplayAnimation();
    EXPECT_EQ(Scale(), 0);
    float biggest = 0;
    // This reads the clock itself and so counts on it starting near zero. Fourteen steps of 0.01
    // then reach 0.14, and the margin of 0.0001 keeps rounding from adding a fifteenth.
    while (engine::Time::unscaledTime() < 0.14f - 1e-4f) {
        Tick(1, 0.01f);
        biggest = std::max(biggest, Scale());
    }
    Tick(1, 0.01f);
    EXPECT_GT(biggest, 1.02f) << "out-back overshoots";
    EXPECT_FLOAT_EQ(Scale(), 1);

    a->HideAnimation();
    // The two runs bracket the length of the hide: the panel is still visible after 0.08 s and
    // gone after 0.1 s.
    RunFor(0.08f, 0.01f);
    EXPECT_NE(Scale(), 0);
    RunFor(0.02f, 0.01f);
    EXPECT_FLOAT_EQ(Scale(), 0);
    // The time scale is set through a static call and is not part of the scene, so it is put back
    // by hand.
    engine::Time::SetTimeScale(1);
}

TEST_F(UIAnimatorTest, EachShowStartsWhereItsTypeSaysAndEndsCentredAtFullSize) {
    struct Case {
        Show type;
        Vector3 start;
        float startScale;
    };
    // With the default distance a slide starts 1000 units from the centre along one axis at full
    // size. The two scaling kinds stay centred and start at 0 or 2.
    const Case cases[] = {
        {Show::TopToCenter, {0, 1000, 0}, 1},
        {Show::RightToCenter, {1000, 0, 0}, 1},
        {Show::BottomToCenter, {0, -1000, 0}, 1},
        {Show::LeftToCenter, {-1000, 0, 0}, 1},
        {Show::ScaleSmallToNormalAtCenter, {0, 0, 0}, 0},
        {Show::ScaleBigToNormalAtCenter, {0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // GoogleTest calls these once per case, but each row needs a new scene. The first pass
        // tears down what GoogleTest set up, and the last scene is left for its final TearDown, so
        // the calls stay paired.
        TearDown();
        SetUp();
        UIAnimator::Def def;
        def.displayAnimation = c.type;
        UIAnimator* a = MakeScreen(def);
        _panel->SetLocalScale({0, 0, 0});  // left shrunk by an earlier hide
        // No row starts at (300, 300), so the checks below pass only if DisplayAnimation places
        // the panel itself, before a frame has run.
        _panel->SetAnchoredPosition({300, 300});
        a->DisplayAnimation();
        EXPECT_TRUE(Near(Position(), c.start));
        EXPECT_FLOAT_EQ(Scale(), c.startScale);
        RunFor(0.2f);
        EXPECT_TRUE(Near(Position(), {0, 0, 0}));
        EXPECT_FLOAT_EQ(Scale(), 1);
    }
}

TEST_F(UIAnimatorTest, EachHideEndsWhereItsTypeSays) {
    struct Case {
        Hide type;
        Vector3 end;
        float endScale;
    };
    // Growing also ends at scale 0, so the end state alone cannot tell it from shrinking. That is
    // why the loop below records the biggest scale seen in its 20 frames.
    const Case cases[] = {
        {Hide::CenterToTop, {0, 1000, 0}, 1},
        {Hide::CenterToRight, {1000, 0, 0}, 1},
        {Hide::CenterToBottom, {0, -1000, 0}, 1},
        {Hide::CenterToLeft, {-1000, 0, 0}, 1},
        {Hide::ScaleNormalToSmallAtCenter, {0, 0, 0}, 0},
        {Hide::ScaleNormalToBigAtCenter, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TearDown();
        SetUp();
        UIAnimator::Def def;
        def.hideAnimation = c.type;
        UIAnimator* a = MakeScreen(def);
        a->HideAnimation();
        float biggest = 0;
        for (int i = 0; i < 20; ++i) {
            Tick(1, 0.01f);
            biggest = std::max(biggest, Scale());
        }
        EXPECT_TRUE(Near(Position(), c.end));
        EXPECT_FLOAT_EQ(Scale(), c.endScale);
        if (c.type == Hide::ScaleNormalToBigAtCenter) {
            EXPECT_GT(biggest, 1.9f) << "it doubles, then vanishes";
        }
    }
}

TEST_F(UIAnimatorTest, ASlideInAfterAScaleOutStartsAtFullSize) {
    UIAnimator::Def def;
    def.displayAnimation = Show::LeftToCenter;
    UIAnimator* a = MakeScreen(def);
    a->HideAnimation();
    RunFor(0.2f);
    // The slide proves nothing unless the default hide has left the panel at scale 0, so the case
    // stops here if it has not.
    ASSERT_EQ(Scale(), 0);
    a->DisplayAnimation();
    EXPECT_FLOAT_EQ(Scale(), 1);
}

// A show cut short by a hide (or the other way round) ends as the later one says, however the two
// tweens' lengths compare: a hidden screen must not pop back when an unfinished show completes.
TEST_F(UIAnimatorTest, TheLaterOfAQuickShowAndHideDecides) {
    UIAnimator::Def def;
    def.hideAnimation = Hide::ScaleNormalToBigAtCenter;
    UIAnimator* a = MakeScreen(def);
    a->DisplayAnimation();
    Tick(1, 0.03f);
    a->HideAnimation();
    // Running for 0.3 s outlasts both tweens, so a leftover completion of the first one would have
    // shown itself before the check.
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 0);

    a->HideAnimation();
    Tick(1, 0.03f);
    a->DisplayAnimation();  // inside the delay of the hide's vanishing step
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(UIAnimatorTest, TheSharedBackgroundComesBehindThePanelAndGoesOffScreen) {
    UIAnimator::Def def;
    // This differs from the 1000 of the default, so the final check on -2200 shows that the
    // setting is used.
    def.offscreenDistance = 2200;
    UIAnimator* a = MakeScreen(def);
    SceneObject* bg = _controller->UIBackgroundGO();
    ASSERT_TRUE(bg);
    auto* button = bg->GetComponent<engine::Button>();
    // Switched off first, so that finding it on below is the work of DisplayBackgroundAnimation.
    button->SetInteractable(false);

    a->DisplayBackgroundAnimation();
    EXPECT_EQ(bg->parent(), _screen);
    EXPECT_EQ(bg->GetSiblingIndex(), 0);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(bg->rectTransform()->anchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_EQ(a->UIRectTransform(), _panel) << "the panel is still the one behind which the background sits";

    a->HideBackgroundAnimation();
    // Hiding leaves the background under the same screen and only moves it down and turns its
    // button off.
    EXPECT_EQ(bg->parent(), _screen);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(bg->rectTransform()->anchoredPosition(), (engine::Vector2{0, -2200}));
}

TEST_F(UIAnimatorTest, InstantShowAndHideMoveThePanelAtOnce) {
    UIAnimator* a = MakeScreen();
    _panel->SetAnchoredPosition3D({5, 5, 7});
    a->HideUI();
    EXPECT_TRUE(Near(Position(), {0, -1000, 7})) << "the depth stays";
    a->DisplayAnimation();  // cut short at once by the launch's instant show
    a->DisplayUI();
    EXPECT_TRUE(Near(Position(), {0, 0, 0}));
    // The position is right at once, but the scale is checked only after the time a full show
    // takes.
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

}  // namespace
