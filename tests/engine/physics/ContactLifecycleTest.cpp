// Contacts that end because gameplay switches things off: knocked-out penguins disable their collider,
// pools deactivate and move objects, snowballs are destroyed in their own hit handler. Each ended contact
// must report exactly one exit, never to what is being destroyed, and handlers must be free to do all this
// in the middle of delivery.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace floe::test {
namespace {

using engine::Collider2D;
using engine::Component;
using engine::SceneObject;
using BodyType = engine::Rigidbody2D::BodyType;

struct Ending {
    const char* label;
    void (*act)(Thing& walker, SceneObject* pool);
    int exitsHeardByWalker;  // its own object may still be listening
};

// EndingName uses these values as indexes into its own names, so the order must be the same in
// both places.
enum class When { BetweenFrames, InPatchStayHandler, InWalkerEnterHandler };

// GoogleTest finds PrintTo by the argument's type and uses it in messages; without one it would
// print a struct like this as raw bytes.
void PrintTo(const Ending& ending, std::ostream* os) {
    *os << ending.label;
}
void PrintTo(When when, std::ostream* os) {
    *os << static_cast<int>(when);
}

class ContactEnding : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<Ending, When>> {};

// A penguin (the walker, a kinematic body under a holder object) stands on an ice patch.
TEST_P(ContactEnding, ReportsOneExitToWhoIsStillThere) {
    const auto& [ending, when] = GetParam();
    SceneObject* holder = SceneObject::Create("Holder");
    SceneObject* pool = SceneObject::Create("Pool");
    // An object placed under the pool is inactive through its parent as well as by its own switch.
    pool->SetActive(false);
    Thing walker =
        Make({.name = "Walker", .position = {0, 0}, .body = BodyType::Kinematic, .parent = holder});
    // Covers the walker's place at 0, so the contact begins on the first step without any
    // movement.
    Thing patch = Make({.name = "Patch", .position = {0.4f, 0}, .box = {2, 2}});

    // Handlers can run again on later steps, and a second run would act on a walker that may
    // already be destroyed.
    bool done = false;
    auto once = [&] {
        if (done) return;
        done = true;
        ending.act(walker, pool);
    };
    if (when == When::InPatchStayHandler) patch.recorder->onStay = [&](Collider2D&) { once(); };
    if (when == When::InWalkerEnterHandler) walker.recorder->onEnter = [&](Collider2D&) { once(); };

    // The first step brings the enters and the second the first stay, so both handler variants
    // have acted by the end of this call.
    Step(2);
    if (when == When::BetweenFrames) once();
    // Further steps give a repeated or late exit the chance to show up in the counts.
    Step(5);

    ASSERT_TRUE(done);
    EXPECT_EQ(Count("Patch", "enter"), 1);
    EXPECT_EQ(Count("Patch", "exit"), 1);
    // The walker may be gone by now: its log lines say what it heard.
    EXPECT_EQ(Count("Walker", "enter"), 1);
    EXPECT_EQ(Count("Walker", "exit"), ending.exitsHeardByWalker);
    EXPECT_EQ(_world->triggerPairCount(), 0);
}

// The last number follows one rule: 1 when just a component goes and the walker's object stays
// active, 0 when the object itself is switched off or destroyed, or its parent is switched off.
const Ending kEndings[] = {
    {"disable_collider", [](Thing& w, SceneObject*) { w.collider->SetEnabled(false); }, 1},
    {"disable_body", [](Thing& w, SceneObject*) { w.body->SetEnabled(false); }, 1},
    {"destroy_collider", [](Thing& w, SceneObject*) { Component::Destroy(w.collider); }, 1},
    {"deactivate_object", [](Thing& w, SceneObject*) { w.object->SetActive(false); }, 0},
    {"deactivate_parent", [](Thing& w, SceneObject*) { w.object->parent()->SetActive(false); }, 0},
    {"return_to_pool",
     [](Thing& w, SceneObject* pool) {
         // Switched off before it is moved, so the exit comes from going inactive and not from the
         // distance to the patch.
         w.object->SetActive(false);
         w.object->SetParent(pool);
         w.MoveTo({50, 50});
     },
     0},
    {"destroy_object", [](Thing& w, SceneObject*) { SceneObject::Destroy(w.object); }, 0},
    {"deactivate_then_destroy",
     [](Thing& w, SceneObject*) {
         // Two endings in a row for one contact: the patch must still hear a single exit.
         w.object->SetActive(false);
         SceneObject::Destroy(w.object);
     },
     0},
};

// Test names must be unique and may not hold spaces, hence the labels with underscores joined to
// the moment, as in "disable_body_in_patch_stay".
std::string EndingName(const ::testing::TestParamInfo<std::tuple<Ending, When>>& info) {
    static const char* const kWhen[] = {"between_frames", "in_patch_stay", "in_walker_enter"};
    return std::string(std::get<0>(info.param).label) + "_" +
           kWhen[static_cast<int>(std::get<1>(info.param))];
}

// Every ending runs at every moment: 8 * 3 = 24 tests.
INSTANTIATE_TEST_SUITE_P(Endings, ContactEnding,
                         ::testing::Combine(::testing::ValuesIn(kEndings),
                                            ::testing::Values(When::BetweenFrames, When::InPatchStayHandler,
                                                              When::InWalkerEnterHandler)),
                         EndingName);

TEST_F(PhysicsTest, SnowballDestroyingItselfOnFirstHitIsSafeAndTellsEveryPenguinOnce) {
    Thing ball =
        Make({.name = "Ball", .position = {0, 0}, .radius = 0.3f, .body = BodyType::Kinematic, .layer = 6});
    Thing left = Make({.name = "Left", .position = {-0.7f, 0}, .body = BodyType::Kinematic, .layer = 7});
    Make({.name = "Right", .position = {0.7f, 0}, .body = BodyType::Kinematic, .layer = 7});
    SceneObject* ballObject = ball.object;
    ball.recorder->onEnter = [ballObject](Collider2D&) { SceneObject::Destroy(ballObject); };
    Step(3);

    // One line for the ball, whose second enter is dropped once it is being destroyed, and an
    // enter and an exit for each penguin: 1 + 2 + 2 = 5.
    EXPECT_EQ(_log.size(), 5u);
    EXPECT_EQ(LinesOf("Ball").size(), 1u) << "a snowball being destroyed hears nothing more";
    // The number in front is the step: enter and exit both fall in the first, which is why no stay
    // is counted below.
    EXPECT_EQ(LinesOf("Left"), (std::vector<std::string>{"1 Left enter Ball", "1 Left exit Ball"}));
    EXPECT_EQ(LinesOf("Right"), (std::vector<std::string>{"1 Right enter Ball", "1 Right exit Ball"}));
    EXPECT_EQ(left.recorder->stays, 0);
}

TEST_F(PhysicsTest, HandlerReshapingTheSceneMidDeliveryIsSafe) {
    // The first enter adds components to its own object (its component list grows under the delivery)
    // and switches off the other object, whose enter is still queued: that one is never told anything.
    Thing snowball = Make({.name = "Snowball", .position = {0, 0}, .body = BodyType::Kinematic});
    Thing b = Make({.name = "B", .position = {0.6f, 0}});
    Thing c = Make({.name = "C", .position = {-0.6f, 0}});
    Thing* switchedOff = nullptr;
    snowball.recorder->onEnter = [&](Collider2D& other) {
        if (switchedOff) return;
        // Which of B and C is reported first is not assumed: the handler switches off the one not
        // yet heard of, and the checks below follow that choice.
        switchedOff = other.sceneObject() == b.object ? &c : &b;
        for (int i = 0; i < 16; ++i)
            snowball.object->AddComponent<TriggerRecorder>(&_log, false);
        switchedOff->object->SetActive(false);
    };
    Step(3);
    ASSERT_NE(switchedOff, nullptr);
    Thing& kept = switchedOff == &b ? c : b;
    EXPECT_EQ(snowball.recorder->enters, 1);
    EXPECT_EQ(kept.recorder->enters, 1);
    EXPECT_EQ(kept.recorder->stays, 2);
    EXPECT_EQ(switchedOff->recorder->enters + switchedOff->recorder->exits, 0);
    // The snowball was not told of the enter with the object switched off, so it must not hear an
    // exit from it either.
    EXPECT_EQ(snowball.recorder->exits, 0);
}

TEST_F(PhysicsTest, PooledObjectReusedElsewhereInOneFrameLeavesThenEnters) {
    Thing drop = Make({.name = "Drop", .position = {0, 0}, .radius = 0.2f, .body = BodyType::Kinematic});
    Thing patchA = Make({.name = "PatchA", .position = {0, 0}});
    Make({.name = "PatchB", .position = {5, 0}});
    Step();
    ASSERT_EQ(patchA.recorder->enters, 1);
    // Clears the lines but not the step count, so the next ones start with 2.
    _log.clear();

    // Returned to its pool and taken again at once, placed while inactive.
    drop.object->SetActive(false);
    drop.MoveTo({5, 0});
    drop.object->SetActive(true);
    // One step sees both the old contact gone and the new one begun, and the exit has to be
    // delivered before the enter.
    Step();
    EXPECT_EQ(LinesOf("Drop"), (std::vector<std::string>{"2 Drop exit PatchA", "2 Drop enter PatchB"}));
    EXPECT_EQ(LinesOf("PatchA"), (std::vector<std::string>{"2 PatchA exit Drop"}));
    EXPECT_EQ(LinesOf("PatchB"), (std::vector<std::string>{"2 PatchB enter Drop"}));
    // The place set while inactive must hold: physics may not write the old one back when the
    // object is switched on.
    EXPECT_EQ(drop.object->transform().position(), (engine::Vector3{5, 0, 0}));
}

TEST_F(PhysicsTest, ExitOwedWhilePausedArrivesWhenPlayResumes) {
    Thing walker = Make({.name = "Walker", .position = {0, 0}, .body = BodyType::Kinematic});
    Thing patch = Make({.name = "Patch", .position = {0, 0}});
    Step();
    engine::Time::SetTimeScale(0);
    walker.object->SetActive(false);
    // Ten paused frames deliver nothing, but the exit must not be lost: it arrives once, on the
    // first step after time runs again.
    Step(10);
    EXPECT_EQ(patch.recorder->exits, 0);
    engine::Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(patch.recorder->exits, 1);
}

TEST_F(PhysicsTest, WorldMadeAfterTheSceneTakesInItsBodiesAndColliders) {
    Thing walker = Make({.name = "Walker", .position = {0, 0}, .body = BodyType::Dynamic});
    Thing patch = Make({.name = "Patch", .position = {3, 0}});
    // Shares the walker's place, so a new world that took in inactive objects would report an
    // enter here.
    Thing hidden = Make({.name = "Hidden", .position = {0, 0}});
    hidden.object->SetActive(false);
    // No step has run yet, so no contact exists: what is tested is how the new world picks up
    // objects made before it.
    _world.reset();
    ASSERT_FALSE(walker.collider->isAttached());
    _world = std::make_unique<engine::PhysicsWorld2D>();
    EXPECT_TRUE(walker.collider->isAttached());
    EXPECT_EQ(walker.collider->attachedRigidbody(), walker.body);
    EXPECT_FALSE(hidden.collider->isAttached());
    // After three steps the walker is at 3 * 1.2 = 3.6, with the patch centred on 3.
    walker.body->SetVelocity({60, 0});  // 1.2 units a step: on the patch by the third
    Step(3);
    EXPECT_EQ(patch.recorder->enters, 1);
    EXPECT_EQ(hidden.recorder->enters, 0);
}

TEST_F(PhysicsTest, TearingDownTheEngineWithLiveContactsTellsNobody) {
    Make({.name = "A", .position = {0, 0}, .body = BodyType::Dynamic});
    Make({.name = "B", .position = {0.2f, 0}});
    Step(2);
    // Drops the enters of the first steps, so a line found later can come from the teardown alone.
    _log.clear();
    _engine.reset();  // the world outlives the engine here; its teardown must cope too
    EXPECT_TRUE(_log.empty());
    // The world is still there to be asked, and must have let go of its pairs as the colliders
    // went.
    EXPECT_EQ(_world->triggerPairCount(), 0);
}

TEST_F(PhysicsTest, CollidersOutliveTheWorld) {
    Thing a = Make({.name = "A", .position = {0, 0}, .body = BodyType::Dynamic});
    Thing b = Make({.name = "B", .position = {0.2f, 0}});
    Step(2);
    // The reverse order of the test above: from here on, disabling and destroying colliders must
    // work without a world to report to.
    _world.reset();
    a.collider->SetEnabled(false);
    SceneObject::Destroy(b.object);
    Step(2);
    // Checks a alone, because b's object has been destroyed and its pointers may dangle by now.
    EXPECT_FALSE(a.collider->isAttached());
    EXPECT_EQ(a.recorder->exits, 0);
}

}  // namespace
}  // namespace floe::test
