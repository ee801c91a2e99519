/*
 * Exercises pooled world popups from display to hand-back: drift, random offsets, scale, rotation,
 * colour, text and the check of their time windows. PopupTest sets up a game controller, a target
 * and a container; a test fills in a Def, calls Pools to build the pools from it, then has the
 * game controller show a popup and steps time. Popups live under the container while shown and
 * under their pool's own container when returned. Pools must run before a popup is shown, because
 * the prefabs build from the settings it stores.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/platform/Application.h"
#include "game/kit/animation/PoolWorldUIGameObjectAnimator.h"
#include "game/kit/animation/PoolWorldUIImageAndTextAnimator.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/gameplay/PoolController.h"
#include "scenes/PlayLinks.h"
#include "tests/game/kit/animation/AnimationFixture.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using Drift = PoolWorldUIImageAndTextPositionAnimatorData;

// The resting colour of icon and label, with gold as the tween's target. Neither is white, so a
// hand-back that reset to plain white instead of the built colour would be caught.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kGold{1, 0.78f, 0.34f, 1};

// The window holds the start in x and the end in y, in seconds counted from the end of the start
// delay. The random offset fields keep their defaults.
Drift Move(Vector3 by, Vector2 window) {
    Drift d;
    d.TargetPosition = by;
    d.TargetPositionDuration = window;
    return d;
}

// The popups as the scene builds them: a rectangle with an icon and a label under it, pooled by a real
// pool controller; the game controller places them over a target.
class PopupTest : public AnimationFixture {
  protected:
    // The data path is set before the game controller exists, so that anything it saves goes to
    // the temporary directory. The target stands at (2, 2, 0), which puts a popup shown one unit
    // above it at (2, 3, 0), the point many tests measure from.
    void SetUp() override {
        AnimationFixture::SetUp();
        engine::Application::SetPersistentDataPath(_dir.str());
        GameController::Def game;
        game.links = GameLinks(nullptr, nullptr);
        _game = SceneObject::Create("Game")->AddComponent<GameController>(std::move(game));
        _worldUI = SceneObject::CreateWithRect("Pool World UI Container");
        _target = SceneObject::Create("Penguin");
        _target->transform().SetPosition({2, 2, 0});
    }

    // Builds the pools with popups made from `def` (and the general popup's pool with the same tracks).
    PoolController* Pools(const PoolWorldUIAnimator::Def& def, bool withLabel = true) {
        // Stored before the pool controller is created, because the prefab builders read both
        // members whenever they make an instance, including later when a pool grows. Both pools
        // are set up with a count of one, so tests can expect the same popup to come back.
        _def = def;
        _withLabel = withLabel;
        PoolController::Def pools;
        pools.pools.push_back({PoolType::WorldUIImageAndText, PoolData::Of(&_imageAndText, 1)});
        pools.pools.push_back({PoolType::WorldUIGameObject, PoolData::Of(&_gameObject, 1)});
        return SceneObject::Create("Pools")->AddComponent<PoolController>(std::move(pools));
    }
    // Needs Pools to have run, since neither the controller instance nor the pool is checked for
    // null.
    SceneObject* Container(PoolType type) const {
        return PoolController::Instance()->Pool(type)->ContainerTransform;
    }
    // Shows an image-and-text popup one unit over the target, as the game does for a hit.
    PoolWorldUIImageAndTextAnimator* ShowOverTarget(const std::string& text = "+1") {
        // The popup is found as the last child of the container, where the newest one goes. The
        // result is null if nothing is there. After SetPoolWorldUIContainer has sent popups
        // elsewhere, this still looks under _worldUI and will not find them.
        _game->DisplayWorldUIImageAndTextAndPool(_target, {0, 1, 0}, text);
        SceneObject* shown = _worldUI->childCount() > 0 ? _worldUI->lastChild() : nullptr;
        return shown ? shown->GetComponent<PoolWorldUIImageAndTextAnimator>() : nullptr;
    }
    static Vector3 Position(const PoolWorldUIAnimator* p) { return p->transform().position(); }

    TempDir _dir;
    GameController* _game = nullptr;
    SceneObject* _worldUI = nullptr;
    SceneObject* _target = nullptr;
    PoolWorldUIAnimator::Def _def;
    bool _withLabel = true;

  private:
    // The icon and label are children of the rectangle, and the prefabs add the animator to the
    // rectangle afterwards, when both already exist. Without a label the animator has no text to
    // write to, a case GameObjectPopupTest covers.
    static SceneObject* PopupBody(SceneObject* parent, bool withLabel) {
        SceneObject* o = SceneObject::CreateWithRect("Popup", parent);
        engine::Image::Def icon;
        icon.color = kGrey;
        SceneObject::CreateWithRect("Icon", o)->AddComponent<engine::Image>(icon);
        if (withLabel) {
            engine::Text::Def label;
            label.color = kGrey;
            SceneObject::CreateWithRect("Label", o)->AddComponent<engine::Text>(label);
        }
        return o;
    }
    // Both builders capture the fixture and the pool data is given their addresses, so the fixture
    // has to outlive any pool that may still build from them.
    engine::Prefab _imageAndText{"Image and text", [this](SceneObject* parent) {
                                     SceneObject* o = PopupBody(parent, _withLabel);
                                     o->AddComponent<PoolWorldUIImageAndTextAnimator>(_def);
                                     return o;
                                 }};
    engine::Prefab _gameObject{"Game object", [this](SceneObject* parent) {
                                   SceneObject* o = PopupBody(parent, _withLabel);
                                   PoolWorldUIGameObjectAnimator::Def def;
                                   // Copies just the settings shared with the base Def; whatever
                                   // the derived Def adds keeps its default.
                                   static_cast<PoolWorldUIAnimator::Def&>(def) = _def;
                                   o->AddComponent<PoolWorldUIGameObjectAnimator>(def);
                                   return o;
                               }};
};

// ---- the drift

struct Sample {
    // A negative value lies inside the start delay: -0.25 is a quarter of a second before it ends.
    float seconds;   // after the end of the start delay
    Vector3 offset;  // from the placement point
};
struct DriftCase {
    const char* name;
    std::vector<Drift> drifts;
    // Must be in rising order of time, because the test only ever ticks forward from one sample to
    // the next.
    std::vector<Sample> samples;
};

class DriftTest : public PopupTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(DriftTest, MovesByEachEntryWithinItsWindowAndTheMovesAddUp) {
    PoolWorldUIAnimator::Def def;
    def.startDelay = 0.5f;
    def.totalDuration = 1.5f;
    def.positionEnabled = true;
    def.multipleTargetPositionList = GetParam().drifts;
    Pools(def);
    PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget();
    ASSERT_NE(popup, nullptr);
    const Vector3 placed{2, 3, 0};
    ExpectNear(Position(popup), placed);

    const float shown = engine::Time::time();
    for (const Sample& s : GetParam().samples) {
        // Ticks up to the first frame at or after the sample's time; the small margin keeps float
        // rounding from costing an extra frame. For the sample at 0.15 s the goal is 0.65 s after
        // showing, reached at frame 42, or about 0.656 s. That overshoot is part of why the
        // position check below is loose.
        while (engine::Time::time() - shown < 0.5f + s.seconds - 1e-5f)
            Tick(1, kFrame);
        SCOPED_TRACE(testing::Message() << "at " << s.seconds << " s");
        // Within a frame's move: the tracks start in the frame the delay ends and move in that frame too.
        ExpectNear(Position(popup), placed + s.offset, 0.035f);
    }
}

// Drift is linear within a window: at 0.6 s in a window from 0.2 to 1.0 it has covered 0.4 / 0.8,
// half a unit. With two entries at 0.75 s, the first has given 0.75 up and the second, halfway
// through its own window, 0.5 to the right. In the last case the start of 0.8 is used as given:
// nothing has moved at 0.75 s, and the full unit is there by 0.85 s.
INSTANTIATE_TEST_SUITE_P(
    Windows, DriftTest,
    ::testing::Values(
        DriftCase{"OneUnitUpBetweenItsStartAndEnd",
                  {Move({0, 1, 0}, {0.2f, 1.0f})},
                  {{-0.25f, {0, 0, 0}}, {0.15f, {0, 0, 0}}, {0.6f, {0, 0.5f, 0}}, {1.05f, {0, 1, 0}}}},
        DriftCase{"TwoEntriesAddUp",
                  {Move({0, 1, 0}, {0, 1}), Move({1, 0, 0}, {0.5f, 1})},
                  {{0.25f, {0, 0.25f, 0}}, {0.75f, {0.5f, 0.75f, 0}}, {1.1f, {1, 1, 0}}}},
        DriftCase{"AnEndNotAfterItsStartJumpsAtTheStart",
                  {Move({0, 1, 0}, {0.8f, 0.5f})},
                  {{0.75f, {0, 0, 0}}, {0.85f, {0, 1, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the random extra offset, drawn X, then Y, then Z from each axis's two values

struct OffsetCase {
    const char* name;
    Drift::BufferType type;
    // Handed out one after another as the random floats, so the order of the values decides which
    // axis gets which.
    std::deque<float> rolls;
    Vector3 extra;
};

class ExtraOffsetTest : public PopupTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(ExtraOffsetTest, DrawsOneRollPerAxisInOrder) {
    Drift drift = Move({0, 1, 0}, {0, 0.5f});
    drift.RandomBufferType = GetParam().type;
    drift.RandomXBufferPosition = {-0.5f, 0.5f};
    drift.RandomYBufferPosition = {1, 2};
    drift.RandomZBufferPosition = {0, 0};
    // The start delay is left at its default and the drift ends at 0.5 s, so at 0.75 s the popup
    // rests at its final offset but has not yet been returned at 1 s.
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 1;
    def.positionEnabled = true;
    def.multipleTargetPositionList = {drift};
    Pools(def);

    // Put in place after the pools are built, so that building them cannot use up rolls meant for
    // the popup.
    ScopedScriptedRandom rolls(GetParam().rolls);
    PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget();
    Play(0.75f);
    // Three draws even though both Z values are 0: an axis with nothing to choose still uses its
    // roll, which keeps the order of draws fixed.
    EXPECT_EQ(rolls->floatDraws(), 3);
    ExpectNear(Position(popup), Vector3{2, 4, 0} + GetParam().extra, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, ExtraOffsetTest,
    ::testing::Values(
        // A roll at or under one half picks the first value.
        OffsetCase{"EitherValueFirst", Drift::BufferType::EitherValue, {0.5f, 0.6f, 0}, {-0.5f, 2, 0}},
        OffsetCase{"EitherValueSecond", Drift::BufferType::EitherValue, {0.51f, 0.2f, 1}, {0.5f, 1, 0}},
        OffsetCase{
            "BetweenBothValues", Drift::BufferType::BetweenBothValues, {0.25f, 0.5f, 1}, {-0.25f, 1.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, EitherValueComesOutAsOneOfTheTwoValuesAboutHalfTheTime) {
    // With no move and an empty window the popup jumps straight to its random offset, so its x
    // alone tells which value was drawn.
    Drift drift = Move({0, 0, 0}, {0, 0});
    drift.RandomBufferType = Drift::BufferType::EitherValue;
    drift.RandomXBufferPosition = {-0.5f, 0.5f};
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 0.05f;
    def.positionEnabled = true;
    def.multipleTargetPositionList = {drift};
    Pools(def);

    int left = 0, right = 0;
    for (int i = 0; i < 200; ++i) {
        PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget();
        // Two frames are about 0.031 s, inside the 0.05 s the popup lives. The 0.1 s further down
        // takes it past its end, so it is back in the pool before the next round.
        Play(2 * kFrame);
        const float dx = Position(popup).x - 2;
        if (std::fabs(dx + 0.5f) < 1e-4f) ++left;
        if (std::fabs(dx - 0.5f) < 1e-4f) ++right;
        Play(0.1f);
        ASSERT_FALSE(popup->Animating());
    }
    // A draw that gave neither value would count on neither side and make the sum fall short. For
    // a fair choice the mean is 100 with a standard deviation of about 7, so a bound of 70 is more
    // than four deviations away and should hardly ever fail by chance.
    EXPECT_EQ(left + right, 200);
    EXPECT_GT(left, 70);
    EXPECT_GT(right, 70);
}

// ---- scale, rotation and colour, and the hand-back

TEST_F(PopupTest, TracksReachTheirValuesInTheirWindowsAndTheHandBackPutsEverythingAtRest) {
    // The windows are staggered so one moment can show tracks in different states. At 0.25 s the
    // scale is halfway to 2, at 1.5, the rotation is just starting and the colour has not begun.
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 1;
    def.scaleEnabled = true;
    def.scale = {2, 2, 1};
    def.scaleDuration = {0, 0.5f};
    def.rotationEnabled = true;
    def.rotation = {0, 0, 90};
    def.rotationDuration = {0.25f, 0.75f};
    def.colorEnabled = true;
    def.color = kGold;
    def.colorDuration = {0.5f, 0.75f};
    Pools(def);
    PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget();
    SceneObject* o = popup->sceneObject();

    Play(0.25f);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 0.05f);
    EXPECT_NEAR(o->transform().eulerAngles().z, 0, 0.5f);
    ExpectNear(popup->Image()->color(), kGrey);
    // Brings the time to 54 frames, about 0.84 s: past the last window, which ends at 0.75 s, but
    // short of the total of 1 s, so the popup holds its final values and is still shown.
    Play(0.6f);
    ExpectNear(o->transform().localScale(), {2, 2, 1});
    EXPECT_NEAR(o->transform().eulerAngles().z, 90, 1e-2f);
    ExpectNear(popup->Image()->color(), kGold);
    ExpectNear(popup->Text()->color(), kGold);
    EXPECT_TRUE(o->activeSelf());

    Play(0.25f);
    EXPECT_FALSE(popup->Animating());
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->parent(), Container(PoolType::WorldUIImageAndText));
    // Parent and active state are checked at once, the resting values one frame after the
    // hand-back.
    Tick(1, kFrame);
    ExpectNear(o->transform().localScale(), {1, 1, 1});
    // Compared as an angle difference, because a rotation back at rest may read as just under 360
    // instead of 0.
    EXPECT_NEAR(engine::mathf::DeltaAngle(0, o->transform().eulerAngles().z), 0, 1e-3f);
    ExpectNear(popup->Image()->color(), kGrey);
    ExpectNear(popup->Text()->color(), kGrey);
}

TEST_F(PopupTest, HandedBackWhilePausedItComesOutOfThePoolAtRest) {
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 1;
    def.scaleEnabled = true;
    def.scale = {3, 3, 3};
    def.scaleDuration = {0, 1};
    Pools(def);
    PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget();
    Play(0.5f);
    // Paused halfway, with the scale at about 2. The reset must not depend on scaled time, or the
    // popup would leave the pool still enlarged.
    engine::Time::SetTimeScale(0);
    PoolController::Instance()->ReturnAllPooledObjects();
    EXPECT_FALSE(popup->sceneObject()->activeSelf());
    Tick(1, kFrame);
    ExpectNear(popup->transform().localScale(), {1, 1, 1});
}

TEST_F(PopupTest, HandedBackAndShownAgainAtOnceItsTracksStartFromRest) {
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 1;
    def.scaleEnabled = true;
    def.scale = {2, 2, 2};
    def.scaleDuration = {0, 1};
    Pools(def);
    PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget();
    Play(0.5f);
    PoolController::Instance()->ReturnAllPooledObjects();
    // No frame passes between the hand-back and this call, so a reset that came a frame later
    // would be too late. The old scale was about 1.5; starting from there, a quarter of a second
    // would give about 1.63 instead of 1.25.
    ASSERT_EQ(ShowOverTarget(), popup);
    Play(0.25f);
    EXPECT_NEAR(popup->transform().localScale().x, 1.25f, 0.02f);
}

TEST_F(PopupTest, StartingARunningPopupChangesNothingNotEvenTheText) {
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 1;
    Pools(def);
    PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget("+1");
    Play(0.5f);
    // Must be ignored while the popup runs. The first start ends at 1 s and the check comes one
    // frame after that; a restarted clock would run on to 1.5 s.
    popup->StartAnimation("+2");
    EXPECT_EQ(popup->Text()->text(), "+1");
    Play(0.5f + kFrame);
    EXPECT_FALSE(popup->Animating()) << "the second start restarted the clock";
}

TEST_F(PopupTest, HandingBackANeverStartedPopupLeavesItWhereItIs) {
    Pools(PoolWorldUIAnimator::Def{});
    SceneObject* o = PoolController::Instance()->GetPooledObject(PoolType::WorldUIImageAndText);
    o->SetActive(true);
    o->SetParent(_worldUI, true);
    // The popup was taken from the pool by hand and never started, so the stop has nothing to end
    // and must leave both the active state and the parent alone.
    o->GetComponent<PoolWorldUIImageAndTextAnimator>()->StopAnimationAndPool();
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->parent(), _worldUI);
}

TEST_F(PopupTest, AllPooledObjectsReturnedMidDriftComeBackWithoutTheOldDrift) {
    PoolWorldUIAnimator::Def def;
    def.startDelay = 0.25f;
    def.totalDuration = 2;
    def.positionEnabled = true;
    def.multipleTargetPositionList = {Move({0, 4, 0}, {0, 2})};
    Pools(def);
    PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget();
    Play(1.25f);
    // One second of drift at 2 units per second has raised it from 3 to about 5. This confirms
    // there is an old drift that could leak into the next showing.
    EXPECT_GT(Position(popup).y, 4.5f);

    PoolController::Instance()->ReturnAllPooledObjects();
    EXPECT_FALSE(popup->Animating());
    EXPECT_EQ(popup->sceneObject()->parent(), Container(PoolType::WorldUIImageAndText));
    Play(0.5f);

    ASSERT_EQ(ShowOverTarget(), popup);
    Play(0.2f);  // inside the new start delay: nothing may move it
    ExpectNear(Position(popup), {2, 3, 0});
}

// ---- the settings check

struct WindowCase {
    // The window as set, and as ValidateWindows should leave it, with start in x and end in y.
    Vector2 given;
    Vector2 checked;
};

class ValidateWindowsTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ValidateWindowsTest, PullsEveryWindowInsideTheTotalDuration) {
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 1;
    // Two entries, so a check that handled just the first would fail. ValidateWindows works on the
    // Def in place and also copies the total duration into the entries, as the loop below expects.
    def.multipleTargetPositionList = {Move({0, 1, 0}, GetParam().given), Move({1, 0, 0}, GetParam().given)};
    def.scaleDuration = def.rotationDuration = def.colorDuration = GetParam().given;
    PoolWorldUIAnimator::ValidateWindows(def);
    for (const Drift& d : def.multipleTargetPositionList) {
        EXPECT_EQ(d.TotalDuration, 1);
        EXPECT_EQ(d.TargetPositionDuration, GetParam().checked);
    }
    EXPECT_EQ(def.scaleDuration, GetParam().checked);
    EXPECT_EQ(def.rotationDuration, GetParam().checked);
    EXPECT_EQ(def.colorDuration, GetParam().checked);
}

// The end is held to the total and the start to that end: {1.5, 2} becomes {1, 1}, and {0.8, 0.5}
// becomes {0.5, 0.5}. A window already in order within the total stays as it is.
INSTANTIATE_TEST_SUITE_P(TotalOfOneSecond, ValidateWindowsTest,
                         ::testing::Values(WindowCase{{1.5f, 2}, {1, 1}},
                                           WindowCase{{0.8f, 0.5f}, {0.5f, 0.5f}},
                                           WindowCase{{0.5f, 1.2f}, {0.5f, 1}},
                                           WindowCase{{0.2f, 0.6f}, {0.2f, 0.6f}},
                                           // Negative values are the designer's to fix.
                                           WindowCase{{-0.5f, 0.3f}, {-0.5f, 0.3f}}),
                         [](const auto& info) {
                             // "From0_8_To0_5": the given window, a point written as an underscore.
                             auto text = [](float v) {
                                 std::string s = v < 0 ? "Minus" : "";
                                 // Rounded rather than cut off, because a float such as 0.6 times
                                 // ten may land just below the whole number. -0.5 becomes
                                 // "Minus0_5".
                                 int tenths = static_cast<int>(std::lround(std::fabs(v) * 10));
                                 return s + std::to_string(tenths / 10) + "_" + std::to_string(tenths % 10);
                             };
                             return "From" + text(info.param.given.x) + "_To" + text(info.param.given.y);
                         });

// ---- the game controller's display operations and the pool controller's hand-back

TEST_F(PopupTest, ImageAndTextPopupGoesUnderTheWorldUIContainerOverItsTarget) {
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 0.5f;
    Pools(def);
    PoolWorldUIImageAndTextAnimator* popup = ShowOverTarget("+1");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->sceneObject()->activeSelf());
    ExpectNear(Position(popup), {2, 3, 0});
    EXPECT_EQ(popup->Text()->text(), "+1");
    EXPECT_TRUE(popup->Animating());

    SceneObject* elsewhere = SceneObject::CreateWithRect("World UI");
    // Affects popups shown from now on; the first one stays under the old container.
    _game->SetPoolWorldUIContainer(elsewhere);
    _game->DisplayWorldUIImageAndTextAndPool(_target, {0, 0, 0}, "+2");  // the pool grows by one
    EXPECT_EQ(elsewhere->childCount(), 1);

    Play(0.5f + kFrame);
    // Both popups return to the pool's own container, whichever parent they were shown under: the
    // one the pool began with and the one it grew by.
    EXPECT_EQ(Container(PoolType::WorldUIImageAndText)->childCount(), 2);
}

struct GameObjectCase {
    const char* name;
    // Picks the overload with a text or the one without. withLabel decides whether the popup is
    // built with a label to show it.
    bool withText;
    bool withLabel;
};

class GameObjectPopupTest : public PopupTest, public ::testing::WithParamInterface<GameObjectCase> {};

TEST_P(GameObjectPopupTest, ShowsUnderTheGivenParentAndReturnsToThePoolItCameFrom) {
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 0.5f;
    Pools(def, GetParam().withLabel);
    SceneObject* parent = SceneObject::CreateWithRect("HUD popups");
    if (GetParam().withText)
        _game->DisplayWorldUIGameObjectAndPool(PoolType::WorldUIGameObject, parent, _target, {1, 0, 0},
                                               "Fish!");
    else
        _game->DisplayWorldUIGameObjectAndPool(PoolType::WorldUIGameObject, parent, _target, {1, 0, 0});
    // Stops the test here if nothing was shown, because the next line uses the first child without
    // a check.
    ASSERT_EQ(parent->childCount(), 1);
    auto* popup = parent->firstChild()->GetComponent<PoolWorldUIGameObjectAnimator>();
    ExpectNear(Position(popup), {3, 2, 0});
    EXPECT_EQ(popup->ReturnPoolType(), PoolType::WorldUIGameObject);
    EXPECT_TRUE(popup->Animating());
    // Without a label there is no text to compare; what matters then is that passing a text still
    // shows and returns the popup normally.
    if (GetParam().withLabel) {
        EXPECT_EQ(popup->Text()->text(), GetParam().withText ? "Fish!" : "");
    }

    Play(0.5f + kFrame);
    EXPECT_EQ(popup->sceneObject()->parent(), Container(PoolType::WorldUIGameObject));
    EXPECT_FALSE(popup->sceneObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Labels, GameObjectPopupTest,
                         ::testing::Values(GameObjectCase{"WithText", true, true},
                                           GameObjectCase{"WithoutText", false, true},
                                           GameObjectCase{"TextButNoLabel", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, ReturningAllPooledObjectsStopsBothKindsOfPopupOnTheWay) {
    PoolWorldUIAnimator::Def def;
    def.totalDuration = 2;
    def.scaleEnabled = true;
    def.scale = {2, 2, 2};
    def.scaleDuration = {0, 1};
    Pools(def);
    PoolWorldUIImageAndTextAnimator* text = ShowOverTarget();
    _game->DisplayWorldUIGameObjectAndPool(PoolType::WorldUIGameObject, _worldUI, _target, {0, 0, 0});
    // Both popups are under the same container, and the one shown second is the last child.
    auto* object = _worldUI->lastChild()->GetComponent<PoolWorldUIGameObjectAnimator>();
    Play(0.5f);

    PoolController::Instance()->ReturnAllPooledObjects();
    for (PoolWorldUIAnimator* popup : std::vector<PoolWorldUIAnimator*>{text, object}) {
        EXPECT_FALSE(popup->Animating());
        EXPECT_FALSE(popup->sceneObject()->activeSelf());
    }
    // The two kinds must not be mixed up on a bulk return, since each pool hands out its own kind
    // of animator.
    EXPECT_EQ(text->sceneObject()->parent(), Container(PoolType::WorldUIImageAndText));
    EXPECT_EQ(object->sceneObject()->parent(), Container(PoolType::WorldUIGameObject));
    // Both were at a scale of about 1.5 when returned, so reading 1 a frame later shows that the
    // bulk return resets them too.
    Tick(1, kFrame);
    ExpectNear(text->transform().localScale(), {1, 1, 1});
    ExpectNear(object->transform().localScale(), {1, 1, 1});
}

}  // namespace
}  // namespace floe::test
