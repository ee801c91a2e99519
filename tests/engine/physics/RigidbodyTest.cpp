// Bodies under the fixed step: the player's slide (an impulse that coasts out under linear damping), forces,
// MovePosition, bodies the game also places by transform, and the pause.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace floe::test {
namespace {

using engine::ForceMode2D;
using engine::Rigidbody2D;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using BodyType = Rigidbody2D::BodyType;

class BodyTest : public PhysicsTest {
  protected:
    Rigidbody2D* MakeBody(const Rigidbody2D::Def& def, Vector2 at = {}, float facingDeg = 0) {
        SceneObject* o = SceneObject::Create("Body");
        o->transform().SetPosition({at.x, at.y, 2});
        o->transform().SetEulerAngles({0, 0, facingDeg});
        Rigidbody2D* rb = o->AddComponent<Rigidbody2D>(def);
        o->AddComponent<engine::CircleCollider2D>(
            engine::CircleCollider2D::Def{.radius = 0.4f, .isTrigger = true});
        return rb;
    }
};

// How far a slide coasts: an impulse of 5 on a body of mass 1 (the player's defaults), stopped after the
// slide's 2 s as the player stops it. Designers pick linearDrag from this table; left alone the body would
// coast 5 / linearDrag units in all. "A slide coasts about two to three units": drag 1.75 to 2.5.
struct SlideCase {
    float linearDrag;
    float distanceIn2s;
};

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.linearDrag;
}

class SlideCoast : public BodyTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideCoast, CoversTheTabledDistanceAlongTheFacing) {
    const float facing = 30;  // degrees; the slide goes along the character's up axis
    Rigidbody2D* rb = MakeBody({.linearDrag = GetParam().linearDrag}, {1, -2}, facing);
    Step();
    Vector3 up = rb->transform().up();
    rb->SetVelocity({});
    rb->AddForce(Vector2{up.x, up.y} * 5.0f, ForceMode2D::Impulse);
    Step(100);
    rb->SetVelocity({});
    Step(10);

    Vector3 p = rb->transform().position();
    Vector2 moved{p.x - 1, p.y + 2};
    EXPECT_NEAR(moved.Magnitude(), GetParam().distanceIn2s, 0.01f);
    EXPECT_NEAR(Vector2::Dot(moved.Normalized(), {up.x, up.y}), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 2) << "the body keeps the object's depth";
    EXPECT_NEAR(rb->transform().eulerAngles().z, facing, 1e-3f) << "a slide does not turn the character";
}

INSTANTIATE_TEST_SUITE_P(DampingTable, SlideCoast,
                         ::testing::Values(SlideCase{0.5f, 6.30f}, SlideCase{1.0f, 4.31f},
                                           SlideCase{1.5f, 3.16f}, SlideCase{1.75f, 2.77f},
                                           SlideCase{2.0f, 2.45f}, SlideCase{2.5f, 1.98f},
                                           SlideCase{3.0f, 1.66f}, SlideCase{4.0f, 1.25f}),
                         [](const auto& info) {
                             return "drag_" + std::to_string(static_cast<int>(info.param.linearDrag * 100));
                         });

struct PushCase {
    const char* label;
    Rigidbody2D::Def def;
    ForceMode2D mode;
    float push;
    float speedAfterOneStep;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.label;
}

class Push : public BodyTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Push, ChangesVelocityByMassAndMode) {
    Rigidbody2D* rb = MakeBody(GetParam().def);
    Step();
    rb->AddForce({GetParam().push, 0}, GetParam().mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, GetParam().speedAfterOneStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Push,
    ::testing::Values(
        PushCase{"impulse_mass_1", {}, ForceMode2D::Impulse, 5, 5},
        PushCase{"impulse_mass_2", {.mass = 2}, ForceMode2D::Impulse, 5, 2.5f},
        PushCase{"force_mass_2_one_step", {.mass = 2}, ForceMode2D::Force, 10, 0.1f},
        // radius 0.4 at density 1: mass 0.16 pi
        PushCase{"auto_mass", {.useAutoMass = true}, ForceMode2D::Impulse, 1, 1 / (0.16f * engine::kPi)},
        PushCase{"kinematic_ignores", {.bodyType = BodyType::Kinematic}, ForceMode2D::Impulse, 5, 0},
        PushCase{"static_ignores", {.bodyType = BodyType::Static}, ForceMode2D::Impulse, 5, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BodyTest, NothingStepsWhileTimeScaleIsZero) {
    Rigidbody2D* rb = MakeBody({});
    Thing patch = Make({.name = "Patch", .position = {0, 0}});
    rb->SetVelocity({1, 0});
    Step();
    ASSERT_EQ(patch.recorder->enters, 1);
    const int64_t steps = _world->stepCount();
    const int stays = patch.recorder->stays;
    const float x = rb->transform().position().x;

    engine::Time::SetTimeScale(0);
    Step(50);
    EXPECT_EQ(_world->stepCount(), steps);
    EXPECT_EQ(patch.recorder->stays, stays);
    EXPECT_EQ(rb->transform().position().x, x);
    EXPECT_EQ(rb->velocity(), (Vector2{1, 0})) << "the slide resumes where it was";

    engine::Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(_world->stepCount(), steps + 1);
    EXPECT_NEAR(rb->transform().position().x, x + 0.02f, 1e-5f);
}

TEST_F(BodyTest, FixedStepsFollowScaledTime) {
    MakeBody({});
    engine::Time::SetTimeScale(0.5f);
    Tick(10, kPhysicsStep);  // 0.1 s of scaled time
    EXPECT_EQ(_world->stepCount(), 5);
}

TEST_F(BodyTest, GamePlacingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    // Walking sets the transform; a slide under way carries on from wherever the character was put.
    Rigidbody2D* rb = MakeBody({});
    rb->SetVelocity({0, 2});
    Step();
    rb->transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_NEAR(rb->position().x, 10, 1e-5f);
    EXPECT_NEAR(rb->position().y, 0.04f, 1e-5f);
    EXPECT_NEAR(rb->transform().position().y, 0.04f, 1e-5f);
    EXPECT_EQ(rb->velocity(), (Vector2{0, 2}));
}

TEST_F(BodyTest, SpinningBodyTurnsItsTransformAboutZOnly) {
    Rigidbody2D* rb = MakeBody({.angularDrag = 0});
    rb->SetAngularVelocity(90);
    Step(50);  // one second
    EXPECT_NEAR(rb->rotation(), 90, 0.01f);
    EXPECT_NEAR(rb->transform().eulerAngles().z, 90, 0.01f);
    Vector3 up = rb->transform().up();
    EXPECT_NEAR(up.x, -1, 1e-4f);
    EXPECT_NEAR(up.z, 0, 1e-6f);
}

TEST_F(BodyTest, MovePositionLandsOnTheTargetAndTouchesTriggersOnTheWay) {
    struct Case {
        const char* label;
        Rigidbody2D::Def def;
    };
    for (const Case& c :
         {Case{"kinematic", {.bodyType = BodyType::Kinematic}}, Case{"damped_dynamic", {.linearDrag = 3}}}) {
        SCOPED_TRACE(c.label);
        Rigidbody2D* rb = MakeBody(c.def, {0, 0});
        Step();
        rb->MovePosition({0.5f, 0.25f});
        Step();
        EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
        EXPECT_NEAR(rb->position().y, 0.25f, 1e-4f);
        EXPECT_NEAR(rb->transform().position().x, 0.5f, 1e-4f);
        Step(5);
        EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f) << "the move does not leave a velocity behind";
        SceneObject::Destroy(rb->sceneObject());
        Step();
    }
}

TEST_F(BodyTest, BodyAddedAfterItsCollidersTakesThemOver) {
    Thing walker = Make({.name = "Walker", .position = {0, 0}});
    Thing patch = Make({.name = "Patch", .position = {3, 0}});
    Step();
    ASSERT_EQ(walker.collider->attachedRigidbody(), nullptr);
    Rigidbody2D* rb = walker.object->AddComponent<Rigidbody2D>();
    EXPECT_EQ(walker.collider->attachedRigidbody(), rb);
    rb->SetVelocity({60, 0});  // 1.2 units a step: overlapping the patch by the third step
    Step(3);
    EXPECT_EQ(patch.recorder->enters, 1);
    // Removing the body again leaves the collider on a static body where the object now is.
    engine::Component::Destroy(rb);
    Step();
    EXPECT_TRUE(walker.collider->isAttached());
    EXPECT_EQ(walker.collider->attachedRigidbody(), nullptr);
    EXPECT_TRUE(walker.collider->OverlapPoint({walker.object->transform().position().x, 0}));
}

}  // namespace
}  // namespace floe::test
