/*
 * Checks the RectTransform helpers on real scene objects. One table shows that the anchor presets
 * write the two anchors and leave pivot, size and position alone. SetPivot has the opposite duty:
 * it must move the position to make up for the new pivot, which is tested first by worked offsets
 * and then by comparing the world corners before and after.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/kit/util/RectTransformExtension.h"
#include "tests/support/TestSupport.h"

namespace floe {
namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class RectTransformExtensionTest : public test::EngineFixture {
  protected:
    // A new rect has its pivot at (0.5, 0.5), which the offsets expected further down count from.
    RectTransform& MakeRect(Vector2 size = {100, 50}) {
        RectTransform& rect = *engine::SceneObject::CreateWithRect("Panel")->rectTransform();
        rect.SetSizeDelta(size);
        return rect;
    }
};

// Turned offsets go through sines and cosines, so they are compared per axis within a tolerance,
// not exactly.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RectTransformExtensionTest, AnchorPresetsSetBothAnchorsAndNothingElse) {
    struct Case {
        void (*preset)(RectTransform&);
        Vector2 min, max;
    };
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. Equal
    // min and max pin the rect to a point; on an axis where they differ it stretches with the
    // parent.
    const Case cases[] = {
        {RectTransformExtension::SetTopLeftAnchor, {0, 1}, {0, 1}},
        {RectTransformExtension::SetTopCenterAnchor, {0.5f, 1}, {0.5f, 1}},
        {RectTransformExtension::SetTopRightAnchor, {1, 1}, {1, 1}},
        {RectTransformExtension::SetTopStretchAnchor, {0, 1}, {1, 1}},
        {RectTransformExtension::SetMiddleLeftAnchor, {0, 0.5f}, {0, 0.5f}},
        {RectTransformExtension::SetMiddleCenterAnchor, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {RectTransformExtension::SetMiddleRightAnchor, {1, 0.5f}, {1, 0.5f}},
        {RectTransformExtension::SetMiddleStretchAnchor, {0, 0.5f}, {1, 0.5f}},
        {RectTransformExtension::SetBottomLeftAnchor, {0, 0}, {0, 0}},
        {RectTransformExtension::SetBottomCenterAnchor, {0.5f, 0}, {0.5f, 0}},
        {RectTransformExtension::SetBottomRightAnchor, {1, 0}, {1, 0}},
        {RectTransformExtension::SetBottomStretchAnchor, {0, 0}, {1, 0}},
        {RectTransformExtension::SetStretchLeftAnchor, {0, 0}, {0, 1}},
        {RectTransformExtension::SetStretchCenterAnchor, {0.5f, 0}, {0.5f, 1}},
        {RectTransformExtension::SetStretchRightAnchor, {1, 0}, {1, 1}},
        {RectTransformExtension::SetStretchStretchAnchor, {0, 0}, {1, 1}},
    };
    int row = 0;
    for (const auto& c : cases) {
        RectTransform& rect = MakeRect({30, 40});
        // Values off the defaults, so a preset that reset one of them would show.
        rect.SetPivot({0.2f, 0.9f});
        rect.SetAnchoredPosition({7, -3});
        c.preset(rect);
        EXPECT_EQ(rect.anchorMin(), c.min) << row;
        EXPECT_EQ(rect.anchorMax(), c.max) << row;
        EXPECT_EQ(rect.pivot(), Vector2(0.2f, 0.9f)) << row;
        EXPECT_EQ(rect.sizeDelta(), Vector2(30, 40)) << row;
        EXPECT_EQ(rect.anchoredPosition(), Vector2(7, -3)) << row;
        ++row;
    }
}

TEST_F(RectTransformExtensionTest, SetPivotMovesThePositionByTheTurnedScaledOffset) {
    struct Case {
        float angle;
        Vector3 scale;
        Vector2 pivot;
        Vector3 expected;
    };
    // The offset is (new pivot - old pivot) * size * scale, then turned. From the centre to (0, 0)
    // a 100 by 50 rect gives (-50, -25); a quarter turn maps (x, y) to (-y, x), hence (25, -50).
    // Scales of 2 and 3 give (-100, -75).
    const Case cases[] = {
        {0, {1, 1, 1}, {0, 0}, {-50, -25, 0}},
        {90, {1, 1, 1}, {0, 0}, {25, -50, 0}},
        {-270, {1, 1, 1}, {0, 0}, {25, -50, 0}},  // the same turn written another way
        {0, {2, 3, 1}, {0, 0}, {-100, -75, 0}},
        {0, {1, 1, 1}, {0.5f, 0.5f}, {0, 0, 0}},  // the current pivot changes nothing
        {0, {1, 1, 1}, {1, 1}, {50, 25, 0}},
    };
    for (const auto& c : cases) {
        RectTransform& rect = MakeRect();
        rect.SetLocalEulerAngles({0, 0, c.angle});
        rect.SetLocalScale(c.scale);
        RectTransformExtension::SetPivot(rect, c.pivot);
        EXPECT_EQ(rect.pivot(), c.pivot);
        ExpectNear(rect.localPosition(), c.expected);
    }
}

TEST_F(RectTransformExtensionTest, SetPivotKeepsTheElementWhereItWasOnScreen) {
    RectTransform& rect = MakeRect({80, 40});
    rect.SetLocalEulerAngles({0, 0, 30});
    // Uneven scale together with a turn makes the order matter: turning the offset before scaling
    // it would move the corners.
    rect.SetLocalScale({2, 0.5f, 1});
    rect.SetLocalPosition({12, -7, 3});
    Vector3 before[4], after[4];
    rect.GetWorldCorners(before);
    RectTransformExtension::SetPivot(rect, {0.1f, 0.8f});
    rect.GetWorldCorners(after);
    for (int i = 0; i < 4; ++i)
        ExpectNear(after[i], before[i]);
    EXPECT_FLOAT_EQ(rect.localPosition().z, 3);
}

}  // namespace
}  // namespace floe
