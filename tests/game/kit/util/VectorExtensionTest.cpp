/*
 * Checks the direction constants of the vector helpers and the copies that replace some components
 * and carry the rest over.
 */
#include <gtest/gtest.h>

#include "game/kit/util/Vector2Extension.h"
#include "game/kit/util/Vector3Extension.h"

namespace floe {
namespace {

using engine::Vector2;
using engine::Vector3;

// y points up and z points forward, so down is -y and back is -z.
TEST(VectorExtensionTest, ConstantsPointWhereTheirNamesSay) {
    EXPECT_EQ(Vector2Extension::half, Vector2(0.5f, 0.5f));
    EXPECT_EQ(Vector2Extension::down, Vector2(0, -1));
    EXPECT_EQ(Vector2Extension::left, Vector2(-1, 0));
    EXPECT_EQ(Vector3Extension::back, Vector3(0, 0, -1));
    EXPECT_EQ(Vector3Extension::forward, Vector3(0, 0, 1));
    EXPECT_EQ(Vector3Extension::down, Vector3(0, -1, 0));
}

TEST(VectorExtensionTest, CopiesChangeOnlyTheNamedComponents) {
    // Three different components, so a helper that swapped two of them would fail.
    const Vector3 v{1, 2, 3};
    struct Case {
        Vector3 actual;
        Vector3 expected;
    };
    const Case cases[] = {
        {Vector3Extension::NewX(v, 7), {7, 2, 3}},        {Vector3Extension::NewY(v, 7), {1, 7, 3}},
        {Vector3Extension::NewZ(v, 7), {1, 2, 7}},        {Vector3Extension::NewXY(v, 7, 9), {7, 9, 3}},
        {Vector3Extension::NewXZ(v, 7, 9), {7, 2, 9}},    {Vector3Extension::NewYZ(v, 7, 9), {1, 7, 9}},
        {Vector2Extension::ToVector3({4, 5}), {4, 5, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // Going to 2D drops z; the way back, in the table above, fills it with 0.
    EXPECT_EQ(Vector3Extension::ToVector2(v), Vector2(1, 2));
    EXPECT_EQ(Vector2Extension::NewX({4, 5}, 8), Vector2(8, 5));
    EXPECT_EQ(Vector2Extension::NewY({4, 5}, 8), Vector2(4, 8));
}

}  // namespace
}  // namespace floe
