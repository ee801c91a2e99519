#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/CanvasScaler.h"
#include "tests/support/UiFixture.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class CanvasLayoutTest : public floe::test::UiFixture, public ::testing::WithParamInterface<float> {};

void ExpectCorners(const RectTransform& rt, Vector2 bottomLeft, Vector2 topRight) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(c[0].y, bottomLeft.y, 1e-3f);
    EXPECT_NEAR(c[2].x, topRight.x, 1e-3f);
    EXPECT_NEAR(c[2].y, topRight.y, 1e-3f);
}

// A screen canvas's children have world positions in view pixels, whatever the scale factor: the joystick
// and every pointer test rely on it.
TEST_P(CanvasLayoutTest, AnchoredRectanglesLandOnScreenPixels) {
    float s = GetParam();
    Canvas* canvas = MakeCanvas("Canvas", s);
    SceneObject* root = canvas->sceneObject();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
    EXPECT_NEAR(root->rectTransform()->rect().width, 540 / s, 1e-3f);
    EXPECT_NEAR(root->rectTransform()->rect().height, 960 / s, 1e-3f);

    // Top-right corner, 10 units in from both edges.
    RectTransform* corner = MakeRect("Corner", root, {1, 1}, {100, 50}, {-10, -10}, {1, 1});
    ExpectCorners(*corner, {540 - 110 * s, 960 - 60 * s}, {540 - 10 * s, 960 - 10 * s});

    // Centred: the joystick reads its centre as the world position.
    RectTransform* centre = MakeRect("Centre", root, {0.5f, 0.5f}, {60, 60}, {0, -100});
    EXPECT_NEAR(centre->position().x, 270, 1e-3f);
    EXPECT_NEAR(centre->position().y, 480 - 100 * s, 1e-3f);

    // Stretched with margins, then a child at the stretched rectangle's bottom-left.
    RectTransform* panel = MakeRect("Panel", root, {0, 0}, {0, 0});
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsets({20, 30}, {-20, -30});
    EXPECT_NEAR(panel->rect().width, 540 / s - 40, 1e-3f);
    ExpectCorners(*panel, {20 * s, 30 * s}, {540 - 20 * s, 960 - 30 * s});
    RectTransform* child = MakeRect("Child", panel->sceneObject(), {0, 0}, {10, 10}, {5, 5}, {0, 0});
    ExpectCorners(*child, {25 * s, 35 * s}, {35 * s, 45 * s});
    EXPECT_TRUE(child->ContainsWorldPoint({30 * s, 40 * s}));
    EXPECT_FALSE(child->ContainsWorldPoint({24 * s, 40 * s}));

    // Setting a world position moves the anchored position by canvas units.
    centre->SetPosition({270 + 40 * s, 480, 0});
    EXPECT_NEAR(centre->anchoredPosition().x, 40, 1e-3f);
    EXPECT_NEAR(centre->anchoredPosition().y, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(ScaleFactors, CanvasLayoutTest, ::testing::Values(1.0f, 2.0f), [](const auto& info) {
    return "Scale" + std::to_string(static_cast<int>(info.param));
});

using ScalerTest = floe::test::UiFixture;

// Scale with screen size keeps a layout made for the reference resolution in the same place on any
// screen: twice the pixels, twice the world coordinates.
TEST_F(ScalerTest, ScaleWithScreenSizeKeepsTheLayoutProportional) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->SetUIScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    RectTransform* button = MakeRect("Button", canvas->sceneObject(), {0.5f, 0}, {300, 120}, {0, 200});

    struct View {
        int w, h;
        float factor;
    };
    Vector3 small[4];
    for (View v : {View{540, 960, 0.5f}, View{1080, 1920, 1.0f}}) {
        SetView(v.w, v.h);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), v.factor, 1e-5f);
        // The canvas is always the reference resolution's size in canvas units.
        EXPECT_NEAR(canvas->rectTransform()->rect().width, 1080, 1e-2f);
        Vector3 c[4];
        button->GetWorldCorners(c);
        if (v.w == 540) {
            std::copy(c, c + 4, small);
            EXPECT_NEAR(c[0].x, 270 - 75, 1e-3f);
            EXPECT_NEAR(c[0].y, (200 - 60) * 0.5f, 1e-3f);
        } else {
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(c[i].x, 2 * small[i].x, 1e-2f);
                EXPECT_NEAR(c[i].y, 2 * small[i].y, 1e-2f);
            }
        }
    }
}

// The factor is the log-space average of the two ratios, as common engines compute it.
TEST_F(ScalerTest, MatchWeighsWidthAndHeightInLogSpace) {
    CanvasScaler::Def def;
    def.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    def.referenceResolution = {480, 320};
    struct Case {
        float match;
        float expected;
    };
    // 540 x 960 against 480 x 320: width ratio 1.125, height ratio 3.
    for (Case c : {Case{0, 1.125f}, Case{1, 3}, Case{0.5f, std::sqrt(1.125f * 3)}}) {
        def.matchWidthOrHeight = c.match;
        CanvasScaler scaler(def);
        EXPECT_NEAR(scaler.ComputeScaleFactor({540, 960}), c.expected, 1e-4f) << c.match;
    }
    def.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_NEAR(CanvasScaler(def).ComputeScaleFactor({540, 960}), 1.125f, 1e-5f);
    def.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_NEAR(CanvasScaler(def).ComputeScaleFactor({540, 960}), 3, 1e-5f);
    // A degenerate reference never gives a zero or infinite factor.
    def.referenceResolution = {0, 0};
    EXPECT_EQ(CanvasScaler(def).ComputeScaleFactor({540, 960}), 1);
}

// A canvas hung under a moved and scaled object (a controller) still covers the view exactly.
TEST_F(ScalerTest, CanvasIgnoresTheTransformItHangsUnder) {
    SceneObject* controller = SceneObject::Create("UIController");
    controller->transform().SetPosition({5, -3, 0});
    controller->transform().SetLocalScale({2, 2, 1});
    Canvas* canvas = MakeCanvas("Canvas", 1.5f);
    canvas->sceneObject()->SetParent(controller);
    canvas->UpdateCanvas();
    ExpectCorners(*canvas->rectTransform(), {0, 0}, {540, 960});
}

}  // namespace
