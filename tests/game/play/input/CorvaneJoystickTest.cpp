/*
 * Drives the on-screen joystick with scripted fingers, mouse and run states, and checks whether it
 * is held, its axes, its direction and where its knob sits. A table of cases, each a configuration
 * and a list of steps, runs at two canvas scales: an event is sent, a frame runs, and the joystick
 * is compared with the step. Steps build on the hold left by earlier ones, so their order matters.
 * Separate tests cover other setups, such as rescaling, a shrunken HUD, changing sides, disabling
 * and a missing configuration. The last one checks projection onto a line segment by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/play/input/CorvaneJoystick.h"
#include "scenes/JoystickBuilder.h"
#include "tests/game/play/input/InputFixture.h"

namespace floe::test {
namespace {

using engine::Vector2;
using engine::Vector3;
using Config = JoystickConfiguration;
using Dir = JoystickDirection;
using InputType = Config::JoystickInputType;
using Variance = Config::PadValueVariance;

// What happens before a frame. Positions are offsets from the joystick's centre in pixels at scale 1;
// the table runs at scale factors 1 and 2 with every offset scaled alike, so the axes are the same.
enum class Do {
    Touch,    // a finger goes down
    Move,     // a finger moves
    Lift,     // a finger goes up
    Press,    // the mouse button goes down
    Drag,     // the mouse moves with the button held
    Release,  // the mouse button goes up
    Pause,    // the run stops being in play
    Resume,
    Tutorial,  // out of play, with the tutorial on top
    // Runs a frame with no new event. Fingers and buttons already down stay down, so this shows
    // what a contact at rest does from one frame to the next.
    Nothing,
};

// One event and the state expected after the frame that reads it. Fields left out expect a
// joystick at rest, so {Do::Release, {36, 0}} also checks that the hold is gone, both axes are 0
// and the direction is None.
struct Step {
    Do action;
    Vector2 at{};
    // Tells fingers apart between steps: a Move or Lift must carry the number its Touch used.
    // Mouse steps ignore it.
    int finger = 0;
    // After the frame:
    bool held = false;
    // Positive y is up: a press 36 px below the centre reads -1.
    float x = 0, y = 0;  // GetXAxis, GetYAxis
    Dir direction = Dir::None;
};

struct Case {
    const char* name;
    // Changes a default configuration before the joystick is built from it.
    std::function<void(Config&)> configure;
    // Run in order on one joystick, without a reset in between.
    std::vector<Step> steps;
    // Adds an exclusion rectangle this far from the centre, 10 x 10 canvas units.
    bool exclusion = false;
};

// Keeps the larger axis and zeroes the other. A contact at (-15, 9) has axes -0.5 and 0.3, so it
// reads (-0.5, 0) and Left.
void Dpad(Config& c) {
    c.JoystickType = InputType::DPad;
}
// Like Dpad, but the kept axis goes to full: (12, 12) reads (0, 1) where the plain pad reads (0,
// 0.4).
void DpadAbsolute(Config& c) {
    c.JoystickType = InputType::DPad;
    c.PadVariance = Variance::Absolute;
}
// Projects the axes onto the diagonal of their quadrant. A contact at (24, 12) has axes 0.8 and
// 0.4, whose nearest point on the diagonal is their mean on both: (0.6, 0.6). With one axis at 0
// there is no quadrant to choose, so axes and direction stay as they were read and last set.
void Xpad(Config& c) {
    c.JoystickType = InputType::XPad;
}
// Takes the end of the diagonal whatever the deflection: 0.7 on both axes, not 1, and not the
// 0.70711 of a normalised diagonal.
void XpadAbsolute(Config& c) {
    c.JoystickType = InputType::XPad;
    c.PadVariance = Variance::Absolute;
}
void Defaults(Config&) {}

// Default configuration: tap and hold radius 36 px, knob travel 30 px at scale 1 (72 and 60 at scale 2).
const Case kCases[] = {
    {"tap radius is inclusive, a hair beyond is not",
     Defaults,
     {{Do::Press, {36, 0}, 0, true, 1, 0},
      {Do::Release, {36, 0}},
      {Do::Press, {0, -36}, 0, true, 0, -1},
      {Do::Release, {0, -36}},
      {Do::Touch, {36.5f, 0}, 0, false}}},
    {"half the knob travel gives half deflection, beyond it the axes are normalised",
     Defaults,
     {{Do::Touch, {15, 0}, 0, true, 0.5f, 0},
      {Do::Move, {32.5f, 0}, 0, true, 1, 0},
      {Do::Move, {25, 25}, 0, true, 0.70711f, 0.70711f},
      {Do::Move, {-10, 20}, 0, true, -1 / 3.0f, 2 / 3.0f}}},
    {"a finger beyond the tap radius is ignored while idle but captures once dragged in",
     Defaults,
     {{Do::Touch, {36.5f, 0}, 0, false}, {Do::Move, {10, 0}, 0, true, 1 / 3.0f, 0}}},
    {"a held finger stays within the hold radius and is dropped beyond it",
     Defaults,
     {{Do::Touch, {10, 0}, 0, true, 1 / 3.0f, 0}, {Do::Move, {36.5f, 0}, 0, false}}},
    {"a mouse press that began away cannot capture by dragging in",
     Defaults,
     {{Do::Press, {50, 0}, 0, false},
      {Do::Drag, {10, 0}, 0, false},
      {Do::Release, {10, 0}},
      {Do::Press, {10, 0}, 0, true, 1 / 3.0f, 0},
      {Do::Drag, {-20, 0}, 0, true, -2 / 3.0f, 0},
      {Do::Release, {-20, 0}, 0, false}}},
    {"the nearer of two fingers wins every frame, whichever started the hold",
     Defaults,
     {{Do::Touch, {20, 0}, 1, true, 2 / 3.0f, 0},
      {Do::Touch, {0, -7.5f}, 2, true, 0, -0.25f},
      {Do::Move, {0, -30}, 2, true, 2 / 3.0f, 0},
      {Do::Move, {0, -19}, 2, true, 0, -19 / 30.0f}}},
    {"dpad: a tie goes vertical, the larger axis wins",
     Dpad,
     {{Do::Touch, {12, 12}, 0, true, 0, 0.4f, Dir::Up},
      {Do::Move, {-15, 9}, 0, true, -0.5f, 0, Dir::Left},
      {Do::Move, {3, -15}, 0, true, 0, -0.5f, Dir::Down}}},
    {"dpad absolute: the kept axis is forced to full",
     DpadAbsolute,
     {{Do::Touch, {12, 12}, 0, true, 0, 1, Dir::Up}, {Do::Move, {-15, 9}, 0, true, -1, 0, Dir::Left}}},
    {"xpad: projected onto the diagonal, on an axis nothing changes",
     Xpad,
     {{Do::Touch, {24, 12}, 0, true, 0.6f, 0.6f, Dir::DiagonalUpRight},
      {Do::Move, {15, 0}, 0, true, 0.5f, 0, Dir::DiagonalUpRight},
      {Do::Move, {-24, -12}, 0, true, -0.6f, -0.6f, Dir::DiagonalDownLeft},
      {Do::Move, {12, -24}, 0, true, 0.6f, -0.6f, Dir::DiagonalDownRight},
      {Do::Move, {-12, 24}, 0, true, -0.6f, 0.6f, Dir::DiagonalUpLeft}}},
    {"xpad: full deflection along the diagonal is clamped to the segment's end",
     Xpad,
     {{Do::Touch, {24, 24}, 0, true, 0.7f, 0.7f, Dir::DiagonalUpRight}}},
    {"xpad absolute: the end point exactly",
     XpadAbsolute,
     {{Do::Touch, {24, 12}, 0, true, 0.7f, 0.7f, Dir::DiagonalUpRight}}},
    {"eight directions: diagonal only when both axes are beyond 0.2",
     [](Config& c) { c.JoystickType = InputType::EightDirection; },
     {{Do::Touch, {15, 4.5f}, 0, true, 0.5f, 0, Dir::Right},
      {Do::Move, {15, 7.5f}, 0, true, 0.375f, 0.375f, Dir::DiagonalUpRight},
      {Do::Move, {-4.5f, -15}, 0, true, 0, -0.5f, Dir::Down},
      {Do::Move, {-6.3f, -6.3f}, 0, true, -0.21f, -0.21f, Dir::DiagonalDownLeft}}},
    {"eight directions: exactly 0.2 on both axes is not beyond it",
     [](Config& c) { c.JoystickType = InputType::EightDirection; },
     {{Do::Press, {-6, -6}, 0, true, 0, -0.2f, Dir::Down}}},
    {"the dead zone zeroes the axes but keeps the hold and the direction",
     [](Config& c) {
         c.JoystickType = InputType::DPad;
         // Given as a diameter in canvas units, so 20 means 10 px at scale 1. The contact at
         // exactly 10 px is still inside and reads 0, not 10 / 30; the one at 15 px reads its full
         // 0.5.
         c.DeadZoneRadius = 20;
     },
     {{Do::Touch, {15, 0}, 0, true, 0.5f, 0, Dir::Right},
      {Do::Move, {10, 0}, 0, true, 0, 0, Dir::Right},
      {Do::Move, {0, -15}, 0, true, 0, -0.5f, Dir::Down}}},
    {"a finger on an exclusion rectangle is dropped and taken again, alternately",
     Defaults,
     {{Do::Touch, {5, 0}, 0, true, 1 / 6.0f, 0},
      {Do::Move, {20, 0}, 0, false},
      {Do::Nothing, {}, 0, true, 2 / 3.0f, 0},
      {Do::Nothing, {}, 0, false},
      {Do::Nothing, {}, 0, true, 2 / 3.0f, 0}},
     true},
    {"an exclusion rectangle's bottom edge is outside it, its top and side edges inside",
     Defaults,
     {{Do::Press, {20, -10}, 0, true, 2 / 3.0f, -1 / 3.0f},
      {Do::Drag, {20, -5}, 0, true, 2 / 3.0f, -1 / 6.0f},
      {Do::Drag, {20, 5}, 0, false},
      {Do::Nothing, {}, 0, false},  // a held mouse button never captures again
      {Do::Release, {20, 5}},
      {Do::Press, {10, 0}, 0, true, 1 / 3.0f, 0},
      {Do::Drag, {15, 0}, 0, false}},
     true},
    {"frozen while the run is out of play, held with its last axes",
     Defaults,
     {{Do::Touch, {15, 0}, 0, true, 0.5f, 0},
      {Do::Pause},
      {Do::Move, {-15, 0}, 0, true, 0.5f, 0},
      {Do::Lift, {-15, 0}, 0, true, 0.5f, 0},
      {Do::Resume, {}, 0, false}}},
    {"the tutorial on top keeps the joystick frozen unless input is allowed there",
     Defaults,
     {{Do::Tutorial}, {Do::Touch, {15, 0}, 0, false}}},
    {"input allowed during the tutorial",
     [](Config& c) { c.SetFlag(Config::JoystickConfigurationFlags::AllowInputDuringTutorial, true); },
     {{Do::Tutorial}, {Do::Touch, {15, 0}, 0, true, 0.5f, 0}}},
    {"horizontal keeps only x and never snaps",
     [](Config& c) { c.JoystickType = InputType::Horizontal; },
     {{Do::Touch, {15, 7.5f}, 0, true, 0.5f, 0, Dir::None}}},
    {"vertical keeps only y and never snaps",
     [](Config& c) { c.JoystickType = InputType::Vertical; },
     {{Do::Touch, {15, 7.5f}, 0, true, 0, 0.25f, Dir::None}}},
    {"default never snaps", Defaults, {{Do::Touch, {15, 7.5f}, 0, true, 0.5f, 0.25f, Dir::None}}},
    {"one curve shapes both axes, mirrored for negative values",
     [](Config& c) {
         // The curve is read at the axis's magnitude and the sign is put back afterwards: 0.5
         // gives 0.25 and -0.5 gives -0.25. Read at -0.5 directly, the curve would hold its first
         // key's value, 0.
         c.AnimationCurve = engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});
     },  // v * v
     {{Do::Touch, {15, -15}, 0, true, 0.25f, -0.25f}}},
    {"separate curves for x and y",
     [](Config& c) {
         // The x curve squares and the y curve halves, so -0.5 on x becomes -0.25 and 0.5 on y
         // becomes 0.25.
         c.AnimationCurveType = Config::JoystickAnimationCurveType::DiscreteXAndYCurves;
         c.XAxisAnimationCurve = engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});
         c.YAxisAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
     },
     {{Do::Touch, {-15, 15}, 0, true, -0.25f, 0.25f}}},
    {"dpad absolute through the curve: a full press reads the curve's end",
     [](Config& c) {
         // Snapping comes before the curve. The contact at (-15, 3) is first forced to -1 on x,
         // then the curve reads 0.8 at magnitude 1, and the sign makes it -0.8.
         DpadAbsolute(c);
         c.AnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.8f);
     },
     {{Do::Touch, {-15, 3}, 0, true, -0.8f, 0, Dir::Left}}},
};

class JoystickTable : public InputFixture, public ::testing::WithParamInterface<float> {
  protected:
    // The HUD joystick as the builder makes it, with its base's centre 90 canvas units in from the
    // bottom-left corner, so the centre falls on whole pixels at both scales.
    JoystickBuild Build(const Case& c, float s) {
        engine::Canvas* canvas = MakeCanvas(s);
        engine::Engine::ConstructionScope scope;
        JoystickBuilderDef def;
        def.configuration = Config{};
        // The configuration must be complete before BuildJoystick reads def at the end, the
        // exclusion rectangle included.
        c.configure(def.configuration);
        def.margin = {60, 60};
        if (c.exclusion) {
            // Centred 20 units to the right of the joystick, the rectangle covers offsets 15 to 25
            // across and -5 to 5 up. The edge cases in the table land exactly on those borders.
            // The table expects it to end a hold but not to prevent a new capture, which is why a
            // resting finger there is dropped and taken in turn.
            engine::RectTransform* keepOff =
                MakeRect("Keep off", canvas->sceneObject(), {0, 0}, {10, 10}, {90 + 20, 90});
            def.configuration.IgnoreInputWhenTouchingTheseRectTranforms.push_back(keepOff);
        }
        return BuildJoystick(*canvas->sceneObject()->rectTransform(), def);
    }
};

TEST_P(JoystickTable, FollowsContactsAsTheTableSays) {
    const float s = GetParam();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // All cases run inside one gtest test, so the fixture is reset by hand for each. Otherwise
        // a finger still down, a held button or a paused run would carry over into the next case.
        TearDown();
        SetUp();
        JoystickBuild built = Build(c, s);
        CorvaneJoystick& joystick = *built.joystick;
        // The first frame works out the pixel radii, which are 0 until then, so no contact is sent
        // before it.
        Tick();
        const Vector3 centre = built.joystickRect->position();
        // Every offset in the steps is measured from this point, so a wrong centre stops the test
        // here.
        ASSERT_EQ(centre, (Vector3{90 * s, 90 * s, 0}));

        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            // Scaling the offset along with the canvas keeps the expected axes the same: 15 px of
            // 30 at scale 1 is 30 px of 60 at scale 2.
            Vector2 p = centre.xy() + step.at * s;
            switch (step.action) {
                case Do::Touch:
                    Finger(SDL_FINGERDOWN, step.finger, p);
                    break;
                case Do::Move:
                    Finger(SDL_FINGERMOTION, step.finger, p);
                    break;
                case Do::Lift:
                    Finger(SDL_FINGERUP, step.finger, p);
                    break;
                case Do::Press:
                    // The pointer is moved first, so that it is already in place when the button
                    // goes down.
                    MouseMove(p);
                    MouseButton(true, p);
                    break;
                case Do::Drag:
                    MouseMove(p);
                    break;
                case Do::Release:
                    MouseButton(false, p);
                    break;
                case Do::Pause:
                    SetGamePlaying(false);
                    break;
                case Do::Resume:
                    SetGamePlaying(true);
                    break;
                case Do::Tutorial:
                    // Being out of play is what freezes the joystick; the tutorial on top matters
                    // only to a configuration that allows input during it.
                    SetGamePlaying(false);
                    SetTutorialOnTop(true);
                    break;
                case Do::Nothing:
                    break;
            }
            // Resume is not counted here: its frame reads contacts again and is checked in full.
            // In the pause case that is where a finger lifted during the freeze finally lets go.
            bool frozen = step.action == Do::Pause || step.action == Do::Tutorial;
            // Read before the frame runs, because a frozen frame is judged against the state it
            // started from. The step's own expected values are not looked at.
            bool heldBefore = joystick.HasInput();
            Tick();
            if (frozen) {
                EXPECT_EQ(joystick.HasInput(), heldBefore) << "the run state alone changes nothing";
                continue;
            }
            EXPECT_EQ(joystick.HasInput(), step.held);
            EXPECT_NEAR(joystick.GetXAxis(), step.x, 1e-4f);
            EXPECT_NEAR(joystick.GetYAxis(), step.y, 1e-4f);
            EXPECT_EQ(joystick.GetJoystickDirection(), step.direction);
            // The knob shows the axes after snapping, before the curves.
            const Config& config = *joystick.Configuration();
            Vector3 knob = joystick.JoystickKnobRectTransform()->position();
            Vector3 expected =
                centre + Vector3{config.XAxis, config.YAxis, 0} * config.KnobMovementRadiusInPixels;
            EXPECT_NEAR(knob.x, expected.x, 1e-3f);
            EXPECT_NEAR(knob.y, expected.y, 1e-3f);
            if (!step.held) {
                // Compared exactly: the knob is set back to the centre, not merely near it.
                EXPECT_EQ(knob, centre) << "let go: the knob is back in the middle";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScaleFactors, JoystickTable, ::testing::Values(1.0f, 2.0f), [](const auto& info) {
    // gtest allows only letters, digits and underscores in these names, so the float is cut to a
    // whole number first: 1.0 gives Scale1, while its plain text would bring in a dot. Two scales
    // with the same whole part would clash.
    return "Scale" + std::to_string(static_cast<int>(info.param));
});

using JoystickTest = InputFixture;

// The canvas sizes are diameters: halved after scaling they give the pixel radii, worked out on the
// first frame, and again only when the canvas is drawn at another scale (a resized or fullscreen window).
TEST_F(JoystickTest, PixelRadiiComeFromTheCanvasScaleOnTheFirstFrame) {
    engine::Canvas* canvas = MakeCanvas(2);
    JoystickBuilderDef def;
    def.configuration = Config{};
    def.configuration.DeadZoneRadius = 10;
    JoystickBuild built;
    {
        engine::Engine::ConstructionScope scope;
        built = BuildJoystick(*canvas->sceneObject()->rectTransform(), def);
    }
    // A reference to the joystick's live configuration, so each check below sees what the latest
    // frame wrote.
    const Config& c = *built.joystick->Configuration();
    EXPECT_EQ(c.TapRadiusInPixels, 0) << "not before the first frame";
    Tick();
    // The default tap size is 72 canvas units across: 72 * 2 / 2 = 72 px here, and 72 * 1 / 2 = 36
    // px after the change to scale 1.
    EXPECT_FLOAT_EQ(c.TapRadiusInPixels, 72);
    EXPECT_FLOAT_EQ(c.InputRadiusInPixels, 72);
    EXPECT_FLOAT_EQ(c.KnobMovementRadiusInPixels, 60);
    EXPECT_FLOAT_EQ(c.DeadZoneRadiusInPixels, 10);

    // The scale is kept in two places, the scaler that draws the canvas and the run state the
    // joystick takes its factor from, so both are changed together.
    canvas->GetComponent<engine::CanvasScaler>()->SetScaleFactor(1);
    TestRunState().canvasScaleFactor = 1;
    Tick();
    EXPECT_FLOAT_EQ(c.TapRadiusInPixels, 36);
    EXPECT_FLOAT_EQ(c.KnobMovementRadiusInPixels, 30);
}

// Without a screen controller the scale factor is 0: every radius is 0 and only a contact exactly on
// the centre is taken, with zero axes rather than a division by zero.
TEST_F(JoystickTest, WithoutAScreenControllerOnlyTheExactCentreIsTaken) {
    engine::Canvas* canvas = MakeCanvas(1);
    // Only the factor in the run state is cleared. The canvas is still drawn at scale 1, so the
    // joystick keeps its place and has a centre to aim at.
    TestRunState().canvasScaleFactor = 0;
    JoystickBuilderDef def;
    def.configuration = Config{};
    def.margin = {60, 60};
    JoystickBuild built = BuildJoystick(*canvas->sceneObject()->rectTransform(), def);
    Tick();
    Vector2 centre = built.joystickRect->position().xy();
    // One pixel away is already beyond a radius of 0.
    MouseMove(centre + Vector2{1, 0});
    MouseButton(true, centre + Vector2{1, 0});
    Tick();
    EXPECT_FALSE(built.joystick->HasInput());
    // The button has to come up first: a press that began outside cannot capture by moving in, so
    // the second attempt must be a new press.
    MouseButton(false, centre);
    Tick();
    MouseMove(centre);
    MouseButton(true, centre);
    Tick();
    // Radii are inclusive, so a distance of 0 passes against a radius of 0.
    EXPECT_TRUE(built.joystick->HasInput());
    // A division of 0 by 0 would give NaN, which equals nothing and would fail here.
    EXPECT_EQ(built.joystick->GetXAxis(), 0);
    EXPECT_EQ(built.joystick->GetYAxis(), 0);
}

// The touch area is the joystick as drawn: while a screen animation scales the HUD in, the joystick is
// smaller and nearer the screen's centre, and so is the area where a finger is taken. A finger that
// lifts in the frame it is read is no contact at all.
TEST_F(JoystickTest, TakesOnlyContactsOnTheJoystickAsDrawn) {
    engine::Canvas* canvas = MakeCanvas(1);
    engine::RectTransform* hud =
        engine::SceneObject::CreateWithRect("HUD", canvas->sceneObject())->rectTransform();
    // Filling the whole canvas puts the HUD's middle at the view's centre, so scaling it draws the
    // joystick towards that point.
    hud->Stretch();
    JoystickBuilderDef def;
    def.configuration = Config{};
    def.margin = {60, 60};
    JoystickBuild built;
    {
        engine::Engine::ConstructionScope scope;
        built = BuildJoystick(*hud, def);
    }
    Tick();
    const Vector2 full = built.joystickRect->position().xy();
    ASSERT_EQ(full, (Vector2{90, 90}));

    hud->SetLocalScale({0.5f, 0.5f, 1});
    Tick();
    const Vector2 small = built.joystickRect->position().xy();
    // The view is 540 x 960 with its centre at (270, 480). The joystick stands 180 left of it and
    // 390 below; half of that is 90 and 195, which gives (180, 285).
    ASSERT_EQ(small, (Vector2{180, 285})) << "halfway to the view's centre";
    struct Row {
        Vector2 at;
        bool held;
        float x;
    };
    const Row rows[] = {
        {small + Vector2{25, 0}, false, 0},  // within the full-size tap radius of 36 px, not the drawn 18
        {small + Vector2{15, 0}, true, 1},   // the knob travels 15 px as drawn
        {full, false, 0},                    // where the joystick will be, not where it is
    };
    for (const Row& row : rows) {
        Finger(SDL_FINGERDOWN, 0, row.at);
        Tick();
        EXPECT_EQ(built.joystick->HasInput(), row.held) << row.at.x << ", " << row.at.y;
        EXPECT_NEAR(built.joystick->GetXAxis(), row.x, 1e-4f);
        // The lift gets a frame of its own, so the next row starts from a joystick that holds
        // nothing.
        Finger(SDL_FINGERUP, 0, row.at);
        Tick();
        EXPECT_FALSE(built.joystick->HasInput()) << "lifted";
    }

    // No frame runs between the new scale and the touch: the same frame has to see both. The
    // finger is 25 px out, within 36 px at full size but outside the 18 px of the shrunken
    // joystick.
    hud->SetLocalScale({1, 1, 1});
    Finger(SDL_FINGERDOWN, 0, full + Vector2{25, 0});
    Tick();
    EXPECT_TRUE(built.joystick->HasInput()) << "full size again";
    Finger(SDL_FINGERUP, 0, full + Vector2{25, 0});
    // Finger 0 lifts in this frame too, so a hold could only come from finger 1, whose whole touch
    // falls between two frames.
    Finger(SDL_FINGERDOWN, 1, full + Vector2{10, 0});
    Finger(SDL_FINGERUP, 1, full + Vector2{10, 0});
    Tick();
    EXPECT_FALSE(built.joystick->HasInput()) << "a finger that landed and lifted before the frame read it";
}

// The game controller turns multi-touch off in the engine's input: a second finger then never reaches
// the joystick, even nearer the centre.
TEST_F(JoystickTest, WithMultiTouchOffASecondFingerCannotTakeOver) {
    engine::Canvas* canvas = MakeCanvas(1);
    // Set before the fingers arrive. With multi-touch on, the second finger at 5 px would win over
    // the first at 20 px, as the table shows; here the first one's 20 / 30 stays.
    engine::Input::SetMultiTouchEnabled(false);
    JoystickBuilderDef def;
    def.configuration = Config{};
    def.margin = {60, 60};
    JoystickBuild built = BuildJoystick(*canvas->sceneObject()->rectTransform(), def);
    Tick();
    Vector2 centre = built.joystickRect->position().xy();
    Finger(SDL_FINGERDOWN, 1, centre + Vector2{20, 0});
    Finger(SDL_FINGERDOWN, 2, centre + Vector2{0, -5});
    Tick();
    EXPECT_NEAR(built.joystick->GetXAxis(), 2 / 3.0f, 1e-4f);
    EXPECT_EQ(built.joystick->GetYAxis(), 0);
}

// Bottom left for a right-handed grip, bottom right for the other, switched at any time (an options
// toggle): the touch area goes with the picture.
TEST_F(JoystickTest, SitsWhereTheChosenThumbReachesAndMovesSides) {
    engine::Canvas* canvas = MakeCanvas(2);
    JoystickBuilderDef def;
    def.configuration = Config{};
    def.margin = {60, 60};
    def.hand = JoystickHand::Right;
    JoystickBuild built = BuildJoystick(*canvas->sceneObject()->rectTransform(), def);
    Tick();
    // The centre is 90 units from the edge, 180 px at scale 2, measured from the right side of a
    // view 540 px wide.
    EXPECT_EQ(built.joystickRect->position(), (Vector3{540 - 180, 180, 0}));
    EXPECT_EQ(built.joystick->JoystickBaseRectTransform()->position(), built.joystickRect->position());

    // Moves the joystick already built, without making a new one. Base and knob go along with its
    // rectangle.
    PlaceJoystick(*built.joystickRect, JoystickHand::Left, def.margin);
    Tick();
    EXPECT_EQ(built.joystickRect->position(), (Vector3{180, 180, 0}));
    EXPECT_EQ(built.joystick->JoystickKnobRectTransform()->position(), built.joystickRect->position());
    Finger(SDL_FINGERDOWN, 0, {180 + 30, 180});
    Tick();
    // 30 px is half of the 60 px the knob travels at scale 2. The touch would be far outside the
    // tap radius if the input area had stayed on the right.
    EXPECT_FLOAT_EQ(built.joystick->GetXAxis(), 0.5f);
}

TEST_F(JoystickTest, DisablingLetsGoAndIgnoresContactsUntilEnabled) {
    engine::Canvas* canvas = MakeCanvas(1);
    JoystickBuilderDef def;
    def.configuration = Config{};
    def.configuration.JoystickType = InputType::DPad;
    def.margin = {60, 60};
    JoystickBuild built = BuildJoystick(*canvas->sceneObject()->rectTransform(), def);
    CorvaneJoystick& joystick = *built.joystick;
    Tick();
    Vector2 centre = built.joystickRect->position().xy();
    Finger(SDL_FINGERDOWN, 0, centre + Vector2{15, 0});
    Tick();
    ASSERT_TRUE(joystick.HasInput());
    ASSERT_EQ(joystick.GetJoystickDirection(), Dir::Right);

    // Takes effect at once: hold, direction and knob are checked before another frame runs.
    joystick.DisableJoystick();
    EXPECT_FALSE(joystick.HasInput());
    EXPECT_EQ(joystick.GetJoystickDirection(), Dir::None);
    EXPECT_EQ(joystick.JoystickKnobRectTransform()->position().xy(), centre);
    // The finger stays down and moves while the joystick is disabled, so the next part can show
    // that its latest position counts.
    Finger(SDL_FINGERMOTION, 0, centre + Vector2{-15, 0});
    Tick();
    EXPECT_FALSE(joystick.HasInput());
    EXPECT_EQ(joystick.GetXAxis(), 0);
    EXPECT_EQ(joystick.GetJoystickDirection(), Dir::None);

    joystick.EnableJoystick();
    Tick();
    // No new touch is needed: the finger is still down within the tap radius, so the first frame
    // after enabling captures it at -15 / 30 = -0.5.
    EXPECT_TRUE(joystick.HasInput());
    EXPECT_FLOAT_EQ(joystick.GetXAxis(), -0.5f);
    EXPECT_EQ(joystick.GetJoystickDirection(), Dir::Left);
}

// A joystick without a configuration does nothing, whatever it is asked.
TEST_F(JoystickTest, WithoutAConfigurationEverythingIsANoOp) {
    engine::Canvas* canvas = MakeCanvas(1);
    // Added without a Def, so there is no configuration to read.
    auto* joystick = MakeRect("Joystick", canvas->sceneObject(), {0.5f, 0.5f}, {60, 60}, {0, 0})
                         ->sceneObject()
                         ->AddComponent<CorvaneJoystick>();
    Tick();
    // The middle of the view, right on top of the joystick: the lack of a hold comes from the
    // missing configuration, not from a miss.
    Finger(SDL_FINGERDOWN, 0, {270, 480});
    Tick();
    joystick->DisableJoystick();
    EXPECT_TRUE(joystick->JoystickEnabled()) << "disable needs a configuration too";
    EXPECT_FALSE(joystick->HasInput());
    EXPECT_EQ(joystick->GetXAxis(), 0);
    EXPECT_EQ(joystick->GetJoystickDirection(), Dir::None);
    EXPECT_FALSE(joystick->CheckForAnimationCurveAvailability());
}

TEST_F(JoystickTest, SnappingTypesTurnTheCurveFlagOff) {
    struct Row {
        InputType type;
        bool curves;
    };
    const Row rows[] = {{InputType::Default, true},  {InputType::Horizontal, true},
                        {InputType::Vertical, true}, {InputType::DPad, false},
                        {InputType::XPad, false},    {InputType::EightDirection, false}};
    engine::Canvas* canvas = MakeCanvas(1);
    for (const Row& row : rows) {
        CorvaneJoystick::Def def;
        // The configuration has to be assigned before the lines below reach into it through the
        // arrow.
        def.joystickConfiguration = Config{};
        def.joystickConfiguration->JoystickType = row.type;
        // Switched on for each type, so a flag found off was turned off by the joystick. No frame
        // runs before the check, so this happens as the component is added.
        def.joystickConfiguration->SetFlag(Config::JoystickConfigurationFlags::UseAnimationCurves, true);
        auto* joystick = MakeRect("Joystick", canvas->sceneObject(), {0.5f, 0.5f}, {60, 60}, {0, 0})
                             ->sceneObject()
                             ->AddComponent<CorvaneJoystick>(def);
        EXPECT_EQ(joystick->Configuration()->HasFlag(Config::JoystickConfigurationFlags::UseAnimationCurves),
                  row.curves)
            << static_cast<int>(row.type);
        EXPECT_EQ(joystick->CheckForAnimationCurveAvailability(), row.curves);
    }
}

TEST(FindNearestPointOnLine, ProjectsOntoTheSegmentAndClampsToItsEnds) {
    struct Row {
        // The segment runs from origin to end. The first row is the xpad case worked out by hand:
        // (0.8, 0.4) falls on the diagonal at (0.8 + 0.4) / 2 = 0.6 on both axes.
        Vector2 origin, end, point, expected;
    };
    const Row rows[] = {
        {{0, 0}, {0.7f, 0.7f}, {0.8f, 0.4f}, {0.6f, 0.6f}},
        {{0, 0}, {0.7f, 0.7f}, {1, 1}, {0.7f, 0.7f}},    // past the end
        {{0, 0}, {0.7f, 0.7f}, {-0.5f, -0.1f}, {0, 0}},  // behind the origin
        {{1, 1}, {3, 1}, {2, 5}, {2, 1}},                // away from the origin
        {{2, 2}, {2, 2.000001f}, {5, 5}, {2, 2}},        // too short to have a direction
    };
    for (const Row& r : rows) {
        Vector2 p = CorvaneJoystick::FindNearestPointOnLine(r.origin, r.end, r.point);
        // A near comparison also fails on NaN, which is what dividing by a length of zero could
        // leave behind.
        EXPECT_NEAR(p.x, r.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, r.expected.y, 1e-5f);
    }
}

}  // namespace
}  // namespace floe::test
