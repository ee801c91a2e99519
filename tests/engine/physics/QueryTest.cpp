// Overlap queries as the bot and gameplay use them: by shape, by layer mask, and against where objects
// are now (moved this frame, not yet stepped), never against switched-off colliders.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace floe::test {
namespace {

using engine::Collider2D;
using engine::Physics2D;
using engine::Vector2;
using BodyType = engine::Rigidbody2D::BodyType;

// Layer indices, not masks: a query takes them through Physics2D::LayerBit or LayerMask, while
// ThingRecipe::layer takes them as they are.
constexpr int kBounds = 4;
constexpr int kPenguins = 7;

// Each test starts from the same four triggers, already stepped once. Water spans y 9 to 11 and
// Hole y -3.5 to -2.5; Pile and Penguin are circles of radius 0.5 at x = 2 and x = -2, so their
// rims lie 1.5 from the origin. The expected hits rest on these numbers.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Make({.name = "Water", .position = {0, 10}, .box = {20, 2}, .layer = kBounds});
        Make({.name = "Hole", .position = {0, -3}, .box = {1, 1}, .layer = kBounds});
        _pile = Make({.name = "Pile", .position = {2, 0}});
        _penguin =
            Make({.name = "Penguin", .position = {-2, 0}, .body = BodyType::Kinematic, .layer = kPenguins});
        Step();
    }

    // Sorted, so a test does not depend on the order in which a query returns its hits; expected
    // lists must therefore be alphabetical.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
        std::vector<std::string> names;
        for (Collider2D* c : hits)
            names.push_back(c->sceneObject()->name());
        std::sort(names.begin(), names.end());
        return names;
    }

    Thing _pile, _penguin;
};

struct QueryCase {
    const char* label;
    Vector2 at;
    float radius;  // 0: a point query
    uint32_t mask;
    std::vector<std::string> expected;
};

TEST_F(QueryTest, FindsCollidersByShapeAndLayer) {
    // The radii bracket the rims at 1.5: 1.6 reaches both circles and 1.4 neither. From (0, -2),
    // 0.6 gets down to y = -2.6, just past Hole's top at -2.5.
    const QueryCase cases[] = {
        {"point_in_circle", {2, 0.4f}, 0, Physics2D::kAllLayers, {"Pile"}},
        {"point_in_box_edge", {9.9f, 10.9f}, 0, Physics2D::kAllLayers, {"Water"}},
        {"point_in_nothing", {0, 0}, 0, Physics2D::kAllLayers, {}},
        {"point_masked_out", {2, 0}, 0, Physics2D::LayerBit(kPenguins), {}},
        {"circle_reaches_two", {0, 0}, 1.6f, Physics2D::kAllLayers, {"Penguin", "Pile"}},
        {"circle_short_of_both", {0, 0}, 1.4f, Physics2D::kAllLayers, {}},
        {"circle_by_mask", {0, 0}, 1.6f, Physics2D::LayerBit(kPenguins), {"Penguin"}},
        {"circle_touches_box", {0, -2}, 0.6f, Physics2D::LayerMask({kBounds, kPenguins}), {"Hole"}},
    };
    // Shared by all cases on purpose or not, it still holds Water when point_in_nothing runs, so
    // that case passes only if the query drops earlier hits.
    std::vector<Collider2D*> hits;
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.label);
        int n = c.radius > 0 ? Physics2D::OverlapCircleAll(c.at, c.radius, hits, c.mask)
                             : Physics2D::OverlapPointAll(c.at, hits, c.mask);
        EXPECT_EQ(n, static_cast<int>(c.expected.size()));
        EXPECT_EQ(Names(hits), c.expected);
        Collider2D* single = c.radius > 0 ? Physics2D::OverlapCircle(c.at, c.radius, c.mask)
                                          : Physics2D::OverlapPoint(c.at, c.mask);
        // Checks only whether something was found; which collider wins is the next test's subject.
        EXPECT_EQ(single != nullptr, !c.expected.empty());
    }
}

TEST_F(QueryTest, SingleQueryPicksTheNearestCollider) {
    // Radius 4 takes in Pile, Penguin and Hole from either side, so the mirrored pair cannot both
    // pass on a fixed pick.
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 4), _pile.collider);
    EXPECT_EQ(Physics2D::OverlapCircle({-1.5f, 0}, 4), _penguin.collider);
}

TEST_F(QueryTest, SeesObjectsWhereTheyAreNowAndIgnoresSwitchedOffOnes) {
    _penguin.MoveTo({5, 5});  // walked this frame; no step since
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), _penguin.collider);
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}), nullptr);
    // No step runs between these calls, so switching must show in the very next query.
    _pile.collider->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    _pile.collider->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), _pile.collider);
    _penguin.object->SetActive(false);
    // Penguin still stands at (5, 5) with nothing else in reach, so only its inactive object
    // explains the null.
    EXPECT_EQ(Physics2D::OverlapCircle({5, 5}, 1), nullptr);
}

}  // namespace
}  // namespace floe::test
