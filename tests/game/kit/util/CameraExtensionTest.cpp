/*
 * Checks the helpers that turn corners and edge midpoints of a camera's view into world points,
 * and the cached main camera lookup. Cameras are made as scene objects in a fresh engine, because
 * the lookup depends on which cameras exist, on their tags, and on when a destroyed object really
 * goes away.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/kit/util/CameraExtension.h"
#include "tests/support/TestSupport.h"

namespace floe {
namespace {

using engine::Camera;
using engine::Vector3;

class CameraExtensionTest : public test::EngineFixture {
  protected:
    // Untagged by default, so a camera counts as the tagged main one only when a test asks for it.
    Camera* MakeCamera(const char* name, Vector3 position, const char* tag = "Untagged") {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->SetTag(tag);
        object->transform().SetPosition(position);
        return object->AddComponent<Camera>(Camera::Def{});
    }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(CameraExtensionTest, ViewCornersAndMidpointsLieOnTheNearPlane) {
    // Half height 5 at 540 x 960 pixels: the view is 5.625 wide and 10 high around (10, 20).
    Camera* camera = MakeCamera("Camera", {10, 20, -10});
    // The camera looks along +z from -10, so the near plane lies in front of it at this depth.
    const float z = -10 + camera->nearClipPlane();
    struct Case {
        Vector3 (*op)(const Camera&);
        Vector3 expected;
    };
    // Half of 5.625 is 2.8125, so x runs from 10 - 2.8125 = 7.1875 to 12.8125, and y from 20 - 5 =
    // 15 to 25. A midpoint keeps the camera's own coordinate on the other axis.
    const Case cases[] = {
        {CameraExtension::ViewportTopLeftToWorldPoint, {7.1875f, 25, z}},
        {CameraExtension::ViewportTopRightToWorldPoint, {12.8125f, 25, z}},
        {CameraExtension::ViewportBottomRightToWorldPoint, {12.8125f, 15, z}},
        {CameraExtension::ViewportBottomLeftToWorldPoint, {7.1875f, 15, z}},
        {CameraExtension::ViewportMiddleTopToWorldPoint, {10, 25, z}},
        {CameraExtension::ViewportMiddleRightToWorldPoint, {12.8125f, 20, z}},
        {CameraExtension::ViewportMiddleBottomToWorldPoint, {10, 15, z}},
        {CameraExtension::ViewportMiddleLeftToWorldPoint, {7.1875f, 20, z}},
    };
    for (const auto& c : cases)
        ExpectNear(c.op(*camera), c.expected);
}

TEST_F(CameraExtensionTest, MainIsKeptWhileItLivesAndFoundAgainOnceDestroyed) {
    EXPECT_EQ(CameraExtension::main(), nullptr);

    Camera* first = MakeCamera("First", {});
    EXPECT_EQ(CameraExtension::main(), first);  // none before: looked up again

    Camera* tagged = MakeCamera("Tagged", {}, "MainCamera");
    ASSERT_EQ(Camera::main(), tagged);
    EXPECT_EQ(CameraExtension::main(), first);  // kept, not refreshed

    engine::SceneObject::Destroy(first->sceneObject());
    // Destruction takes effect at the end of the frame. Only after this tick is the kept camera
    // gone, and the lookup must then notice that instead of returning the old pointer.
    Tick();
    EXPECT_EQ(CameraExtension::main(), tagged);
}

}  // namespace
}  // namespace floe
