// Trigger contacts as gameplay sees them: who hears enter, stay and exit, for every kind of body the
// scene builders use, under the layer matrix, and for shapes that follow their transforms.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace floe::test {
namespace {

using engine::Rigidbody2D;
using engine::Vector2;
using BodyType = Rigidbody2D::BodyType;
using OptBody = std::optional<BodyType>;

struct BodyPair {
    const char* label;
    OptBody mover;  // placed by setting its transform each frame, as snowballs and penguins are
    OptBody still;
};

void PrintTo(const BodyPair& c, std::ostream* os) {
    *os << c.label;
}

class TriggerAcrossBodies : public PhysicsTest, public ::testing::WithParamInterface<BodyPair> {};

// A walks through B along x by setting its transform 0.3 units a frame. The circles (radius 0.5) overlap
// from x = -0.9 (frame 7) to x = 0.9 (frame 13).
TEST_P(TriggerAcrossBodies, WalkingThroughGivesOneEnterStaysAndOneExit) {
    Thing a = Make({.name = "A", .position = {-3, 0}, .body = GetParam().mover});
    Thing b = Make({.name = "B", .position = {0, 0}, .body = GetParam().still});
    for (int frame = 1; frame <= 16; ++frame) {
        a.MoveTo({-3.0f + 0.3f * static_cast<float>(frame), 0});
        Step();
    }
    std::vector<std::string> expected{"7 A enter B", "7 B enter A", "14 A exit B", "14 B exit A"};
    EXPECT_EQ(_log, expected);
    EXPECT_EQ(a.recorder->stays, 6);
    EXPECT_EQ(b.recorder->stays, 6);
    // Only the transform moved A: the bodies are where the game put them.
    EXPECT_NEAR(a.object->transform().position().x, 1.8f, 1e-5f);
    EXPECT_EQ(b.object->transform().position(), (engine::Vector3{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerAcrossBodies,
    ::testing::Values(BodyPair{"no_bodies", std::nullopt, std::nullopt},
                      BodyPair{"kinematic_kinematic", BodyType::Kinematic, BodyType::Kinematic},
                      BodyPair{"kinematic_static", BodyType::Kinematic, std::nullopt},
                      BodyPair{"static_body_kinematic", BodyType::Static, BodyType::Kinematic},
                      BodyPair{"dynamic_none", BodyType::Dynamic, std::nullopt},
                      BodyPair{"none_dynamic", std::nullopt, BodyType::Dynamic},
                      BodyPair{"dynamic_dynamic", BodyType::Dynamic, BodyType::Dynamic}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, ObjectPlacedOntoAnotherMeetsItInThatVeryStep) {
    // A snowball put at a launch point inside a penguin, far from where it was: no step of delay.
    Thing ball = Make({.name = "Ball", .position = {40, 40}, .radius = 0.2f, .body = BodyType::Kinematic});
    Thing penguin = Make({.name = "Penguin", .position = {0, 0}, .body = BodyType::Kinematic});
    Step();
    ball.MoveTo({0.1f, 0});
    Step();
    EXPECT_EQ(_log, (std::vector<std::string>{"2 Ball enter Penguin", "2 Penguin enter Ball"}));
    ball.MoveTo({40, 40});
    Step();
    EXPECT_EQ(penguin.recorder->exits, 1);
}

TEST_F(PhysicsTest, TriggerMeetsSolidColliderButSolidsAloneReportNothing) {
    // A solid igloo (no body) is hit by a trigger snowball; two solid objects touching report nothing.
    Thing igloo = Make({.name = "Igloo", .position = {0, 0}, .box = {2, 2}, .trigger = false});
    Thing ball = Make({.name = "Ball", .position = {0.5f, 0}, .radius = 0.2f, .body = BodyType::Kinematic});
    Thing rock = Make({.name = "Rock", .position = {-0.5f, 0}, .trigger = false, .body = BodyType::Dynamic});
    Step();
    EXPECT_EQ(igloo.recorder->enters, 1);
    EXPECT_EQ(ball.recorder->enters, 1);
    EXPECT_EQ(rock.recorder->enters, 0);
}

struct LayerCase {
    const char* label;
    int layerA, layerB;
    std::vector<std::pair<int, int>> ignored;
    bool meet;
};

void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.label;
}

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, DecidesWhetherOverlappingTriggersMeet) {
    const LayerCase& c = GetParam();
    for (auto [x, y] : c.ignored)
        engine::Physics2D::IgnoreLayerCollision(x, y);
    for (auto [x, y] : c.ignored) {
        EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(x, y));
        EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(y, x));
    }
    Thing a = Make({.name = "A", .position = {0, 0}, .body = BodyType::Kinematic, .layer = c.layerA});
    Thing b = Make({.name = "B", .position = {0.2f, 0}, .body = BodyType::Dynamic, .layer = c.layerB});
    Step(3);
    EXPECT_EQ(a.recorder->enters, c.meet ? 1 : 0);
    EXPECT_EQ(b.recorder->enters, c.meet ? 1 : 0);
    EXPECT_EQ(a.recorder->stays, c.meet ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerMatrix,
                         ::testing::Values(LayerCase{"default_all_meet", 6, 7, {}, true},
                                           LayerCase{"ignored_pair", 6, 7, {{6, 7}}, false},
                                           LayerCase{"ignored_pair_reversed", 7, 6, {{6, 7}}, false},
                                           LayerCase{"same_layer_unaffected", 6, 6, {{6, 7}}, true},
                                           LayerCase{"other_layer_unaffected", 7, 0, {{6, 7}}, true},
                                           LayerCase{"layer_ignores_itself", 0, 0, {{0, 0}}, false},
                                           LayerCase{"highest_layer", 31, 5, {{5, 31}}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, LayerMatrixRejectsLayersOutsideTheRange) {
    engine::Physics2D::IgnoreLayerCollision(6, 32);
    engine::Physics2D::IgnoreLayerCollision(-1, 3);
    EXPECT_EQ(_world->GetLayerCollisionMask(6), engine::PhysicsWorld2D::kAllLayers);
    EXPECT_EQ(_world->GetLayerCollisionMask(3), engine::PhysicsWorld2D::kAllLayers);
}

struct SeparationCase {
    const char* label;
    std::function<void(Thing& snowball)> separate;
    std::function<void(Thing& snowball)> rejoin;
};

void PrintTo(const SeparationCase& c, std::ostream* os) {
    *os << c.label;
}

class LayerChangeDuringContact : public PhysicsTest, public ::testing::WithParamInterface<SeparationCase> {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::Physics2D::IgnoreLayerCollision(6, 7);  // the player's snowballs pass the player's side
    }
};

TEST_P(LayerChangeDuringContact, EndsTheContactOnceAndResumesIt) {
    Thing ball = Make({.name = "Ball", .position = {0, 0}, .body = BodyType::Kinematic, .layer = 0});
    Thing target = Make({.name = "Target", .position = {0.3f, 0}, .body = BodyType::Kinematic, .layer = 7});
    Step(2);
    ASSERT_EQ(_log, (std::vector<std::string>{"1 Ball enter Target", "1 Target enter Ball"}));

    GetParam().separate(ball);
    Step(3);
    EXPECT_EQ(ball.recorder->exits, 1);
    EXPECT_EQ(target.recorder->exits, 1);
    int staysWhenSeparated = target.recorder->stays;
    Step(2);
    EXPECT_EQ(target.recorder->stays, staysWhenSeparated) << "no stay after the layers stopped meeting";

    GetParam().rejoin(ball);
    Step();  // meeting again needs no extra step
    EXPECT_EQ(ball.recorder->enters, 2);
    EXPECT_EQ(target.recorder->enters, 2);
    EXPECT_EQ(target.recorder->exits, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LayerChangeDuringContact,
    ::testing::Values(SeparationCase{"object_layer_changes", [](Thing& t) { t.object->SetLayer(6); },
                                     [](Thing& t) { t.object->SetLayer(0); }},
                      SeparationCase{"matrix_changes",
                                     [](Thing&) { engine::Physics2D::IgnoreLayerCollision(0, 7); },
                                     [](Thing&) { engine::Physics2D::IgnoreLayerCollision(0, 7, false); }},
                      SeparationCase{"layer_changes_in_own_stay_handler",
                                     [](Thing& t) {
                                         engine::SceneObject* o = t.object;
                                         t.recorder->onStay = [o](engine::Collider2D&) { o->SetLayer(6); };
                                     },
                                     [](Thing& t) {
                                         t.recorder->onStay = nullptr;
                                         t.object->SetLayer(0);
                                     }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, ChildColliderRidesParentBodyAndBothObjectsHear) {
    // A penguin carrying a big snowball one unit ahead of it, as a child object with its own collider.
    Thing penguin = Make({.name = "Penguin", .position = {0, 0}, .body = BodyType::Kinematic});
    Thing ball = Make({.name = "BigBall", .position = {1, 0}, .radius = 0.2f, .parent = penguin.object});
    Thing player = Make({.name = "Player", .position = {0, 3}, .radius = 0.3f, .body = BodyType::Dynamic});
    Step();
    EXPECT_EQ(ball.collider->attachedRigidbody(), penguin.body);
    EXPECT_TRUE(_log.empty());

    // Turning the penguin to face the player swings the ball to (0, 1); walking up brings it to the player.
    penguin.object->transform().SetEulerAngles({0, 0, 90});
    penguin.MoveTo({0, 1.6f});
    Step();
    EXPECT_EQ(_log, (std::vector<std::string>{"2 BigBall enter Player", "2 Penguin enter Player",
                                              "2 Player enter BigBall"}));
    EXPECT_EQ(player.recorder->enters, 1);
    // The queries agree on where the ball is.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 2.6f}), ball.collider);
}

TEST_F(PhysicsTest, ShapesFollowTheTransformScale) {
    // A penguin shrinking after a hit: a neighbour at the rim loses contact, one near the centre keeps it
    // without leaving and coming back.
    Thing penguin = Make({.name = "Penguin", .position = {0, 0}, .body = BodyType::Kinematic});
    Thing rim = Make({.name = "Rim", .position = {0.9f, 0}});
    Thing centre = Make({.name = "Centre", .position = {0, 0.3f}, .radius = 0.1f});
    Step();
    ASSERT_EQ(rim.recorder->enters, 1);
    ASSERT_EQ(centre.recorder->enters, 1);
    for (int i = 1; i <= 10; ++i) {
        float s = 1.0f - 0.05f * static_cast<float>(i);
        penguin.object->transform().SetLocalScale({s, s, s});
        Step();
    }
    EXPECT_EQ(rim.recorder->exits, 1);
    EXPECT_EQ(centre.recorder->enters, 1);
    EXPECT_EQ(centre.recorder->exits, 0);
    // Growing back makes the rim meet again.
    penguin.object->transform().SetLocalScale({1, 1, 1});
    Step();
    EXPECT_EQ(rim.recorder->enters, 2);
}

TEST_F(PhysicsTest, BoxColliderTurnsWithItsObject) {
    // A long thin hole (4 × 0.2) catches a point above its centre only once turned upright.
    Thing hole = Make({.name = "Hole", .position = {0, 0}, .box = {4, 0.2f}});
    Thing walker =
        Make({.name = "Walker", .position = {0, 1.5f}, .radius = 0.1f, .body = BodyType::Kinematic});
    Step();
    EXPECT_EQ(walker.recorder->enters, 0);
    hole.object->transform().SetEulerAngles({0, 0, 90});
    Step();
    EXPECT_EQ(walker.recorder->enters, 1);
}

// Bodies and colliders are placed before a step only when their transforms moved since the last one. A
// move that reaches them through a parent, or a child collider moved inside its body, still counts: the
// mover meets a still target three units away as soon as the move puts it there, and leaves it again.
TEST_F(PhysicsTest, MovesThroughParentsAndChildrenStillReachTheBodies) {
    struct Case {
        const char* what;
        std::optional<BodyType> body;
        bool childCollider;  // the collider on a child of the object that carries the body
        int moved;           // 0: the holder (a parent of everything), 1: the body's object, 2: the child
    };
    const Case cases[] = {
        {"a body moved by its parent", BodyType::Kinematic, false, 0},
        {"a dynamic body moved by its parent", BodyType::Dynamic, false, 0},
        {"a collider without a body moved by its parent", std::nullopt, false, 0},
        {"a child collider moved by the holder", BodyType::Kinematic, true, 0},
        {"a child collider moved with its body", BodyType::Kinematic, true, 1},
        {"a child collider moved inside its body", BodyType::Kinematic, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _log.clear();
        engine::SceneObject* holder = engine::SceneObject::Create("Holder");
        Thing target = Make({.name = "Target", .position = {3, 0}, .body = BodyType::Kinematic});
        engine::SceneObject* bodyObject = engine::SceneObject::Create("Body", holder);
        if (c.body) {
            engine::Rigidbody2D::Def def;
            def.bodyType = *c.body;
            bodyObject->AddComponent<engine::Rigidbody2D>(def);
        }
        Thing mover =
            Make({.name = "Mover", .radius = 0.3f, .parent = c.childCollider ? bodyObject : holder});
        if (!c.childCollider) mover.object->SetParent(bodyObject, false);
        engine::SceneObject* moved = c.moved == 0 ? holder : c.moved == 1 ? bodyObject : mover.object;
        Step(2);
        ASSERT_TRUE(_log.empty());
        moved->transform().SetLocalPosition({3, 0, 0});
        Step();
        EXPECT_EQ(target.recorder->enters, 1) << "met where the move put it";
        moved->transform().SetLocalPosition({0, 0, 0});
        Step();
        EXPECT_EQ(target.recorder->exits, 1) << "and left when moved back";
        engine::SceneObject::Destroy(holder);
        engine::SceneObject::Destroy(target.object);
        Step();
    }
}

}  // namespace
}  // namespace floe::test
