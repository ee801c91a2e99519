/*
 * Builds the debug overlay through the shared fixture and checks where DebugController puts its
 * panels and labels, which controller remains the instance, and when the overlay shows. A test
 * edits a definition from GameDef, passes it to Build, then reads the result through the returned
 * controller, fps and screen members. Labels get their text from RunInterval and LogException, so
 * tests that compare label positions call both first. Tests that press a key call StartEvents
 * before Build.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "tests/game/kit/diagnostics/OverlayFixture.h"

namespace floe {
namespace {

using Anchor = DebugController::AnchorType;

class DebugControllerTest : public test::OverlayFixture {};

TEST_F(DebugControllerTest, SixHiddenPanelsHangFromTheRootThatFillsTheCanvas) {
    auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    DebugOverlayDef def = GameDef();
    def.controller.backgroundAlpha = 0.5f;
    DebugOverlay o = Build(def);
    EXPECT_EQ(o.controller->debugCanvas(), o.canvas);
    EXPECT_EQ(o.canvas->worldCamera(), camera);

    // Anchors at (0,0) and (1,1) with a zero size delta stretch the root to exactly its parent's
    // rectangle, whatever the size of the canvas.
    const engine::RectTransform* root = o.controller->debugRectTransform();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(root->anchorMax(), (engine::Vector2{1, 1}));
    EXPECT_EQ(root->sizeDelta(), (engine::Vector2{0, 0}));

    // The row order matters too: a row's index is also the expected child index of its panel under
    // the root.
    const struct {
        Anchor anchor;
        std::string name;
        engine::Vector2 corner;  // anchor and pivot
    } cases[] = {
        {Anchor::TopLeft, "Top Left", {0, 1}},
        {Anchor::TopCenter, "Top Center", {0.5f, 1}},
        {Anchor::TopRight, "Top Right", {1, 1}},
        {Anchor::BottomLeft, "Bottom Left", {0, 0}},
        {Anchor::BottomCenter, "Bottom Center", {0.5f, 0}},
        {Anchor::BottomRight, "Bottom Right", {1, 0}},
    };
    ASSERT_EQ(root->sceneObject()->childCount(), 6);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        engine::SceneObject* panel = o.controller->PanelObject(c.anchor);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel, root->sceneObject()->GetChild(static_cast<int>(i)));
        EXPECT_EQ(panel->name(), c.name);
        // Equal minimum and maximum anchors pin the panel to one point, and the pivot at that same
        // point makes it grow inward from its corner or edge.
        EXPECT_EQ(panel->rectTransform()->anchorMin(), c.corner) << c.name;
        EXPECT_EQ(panel->rectTransform()->anchorMax(), c.corner) << c.name;
        EXPECT_EQ(panel->rectTransform()->pivot(), c.corner) << c.name;
        const engine::Color bg = o.controller->PanelImage(c.anchor)->color();
        EXPECT_FLOAT_EQ(bg.a, 0.5f);
        // A zero sum of the three channels means black.
        EXPECT_FLOAT_EQ(bg.r + bg.g + bg.b, 0);
        // Only the top-left panel, where both overlays sit, shows.
        EXPECT_EQ(panel->activeSelf(), c.anchor == Anchor::TopLeft) << c.name;
    }
    // A number outside the six anchors gives null and not a neighbouring panel.
    EXPECT_EQ(o.controller->PanelObject(static_cast<Anchor>(6)), nullptr);
}

TEST_F(DebugControllerTest, BackgroundsCanBeSwitchedOff) {
    DebugOverlayDef def = GameDef();
    def.controller.displayBackgrounds = false;
    DebugOverlay o = Build(def);
    for (Anchor a : DebugController::kAnchors)
        EXPECT_FALSE(o.controller->PanelImage(a)->enabled());
}

TEST_F(DebugControllerTest, OverlaysSharingABottomPanelPutTheLogAboveTheFrameRate) {
    // GoogleTest runs SetUp and TearDown once around the whole body, so each pass closes the
    // previous fixture state and opens its own; the last one is closed by the framework.
    for (bool screenFirst : {false, true}) {
        TearDown();
        SetUp();
        DebugOverlayDef def = GameDef();
        def.fps.anchor = Anchor::BottomLeft;
        def.screen.anchor = Anchor::BottomLeft;
        DebugOverlay o = Build(def);
        if (screenFirst) {  // the frame rate arrives after the log
            // Two moves take the label from bottom left to bottom right and back, so it joins the
            // panel last. The child order below must come out the same as without the trip.
            o.fps->ChangeAnchorPosition();
            o.fps->ChangeAnchorPosition();
        }
        // The frame-rate label is empty until an interval ends, so both labels are given text
        // before their centres are compared.
        RunInterval(58, 1.02f);
        o.screen->LogException("boom");
        engine::SceneObject* panel = o.controller->PanelObject(Anchor::BottomLeft);
        ASSERT_EQ(panel->childCount(), 2);
        EXPECT_EQ(panel->GetChild(0), o.screen->rect()->sceneObject());
        EXPECT_EQ(panel->GetChild(1), o.fps->rect()->sceneObject());
        const engine::Vector2 log = CentreOf(*o.screen->rect());
        const engine::Vector2 fps = CentreOf(*o.fps->rect());
        // Y grows upward here, so the larger value is the higher label; 480 is half of the 960
        // high window.
        EXPECT_GT(log.y, fps.y);
        EXPECT_LT(fps.y, 480);  // the panel sits at the bottom
        for (Anchor a : DebugController::kAnchors)
            EXPECT_EQ(o.controller->PanelObject(a)->activeSelf(), a == Anchor::BottomLeft);
    }
}

TEST_F(DebugControllerTest, TopPanelsPutTheFrameRateAboveTheLog) {
    DebugOverlay o = Build();
    RunInterval(58, 1.02f);
    o.screen->LogException("boom");
    engine::SceneObject* panel = o.controller->PanelObject(Anchor::TopLeft);
    ASSERT_EQ(panel->childCount(), 2);
    // The order is the reverse of a bottom panel: here the frame rate is child 0, so in both cases
    // it lies nearest the screen edge.
    EXPECT_EQ(panel->GetChild(0), o.fps->rect()->sceneObject());
    EXPECT_GT(CentreOf(*o.fps->rect()).y, CentreOf(*o.screen->rect()).y);
}

TEST_F(DebugControllerTest, AnchoringAlignsTheLabelByTheSideOfItsPanel) {
    DebugOverlay o = Build();
    // The two centre panels are not treated alike: top centre aligns right and bottom centre
    // aligns left, so the column alone does not decide the alignment.
    const struct {
        Anchor anchor;
        engine::TextAnchor alignment;
    } cases[] = {
        {Anchor::TopLeft, engine::TextAnchor::UpperLeft},
        {Anchor::TopCenter, engine::TextAnchor::UpperRight},
        {Anchor::TopRight, engine::TextAnchor::UpperRight},
        {Anchor::BottomLeft, engine::TextAnchor::UpperLeft},
        {Anchor::BottomCenter, engine::TextAnchor::UpperLeft},
        {Anchor::BottomRight, engine::TextAnchor::UpperRight},
    };
    engine::Text* label = o.fps->text();
    for (const auto& c : cases) {
        // The same label is carried through all the panels, so each step must also take it out of
        // the panel before.
        o.controller->SetAnchorPosition(c.anchor, *o.fps->rect(), *label);
        EXPECT_EQ(label->alignment(), c.alignment);
        EXPECT_EQ(label->sceneObject()->parent(), o.controller->PanelObject(c.anchor));
    }
    // Outside the six: nothing moves, the emptied panels hide.
    o.controller->SetAnchorPosition(static_cast<Anchor>(9), *o.fps->rect(), *label);
    // The last row left the label at bottom right, so an anchor of 9 must keep the parent and
    // alignment it got there.
    EXPECT_EQ(label->sceneObject()->parent(), o.controller->PanelObject(Anchor::BottomRight));
    EXPECT_EQ(label->alignment(), engine::TextAnchor::UpperRight);
    EXPECT_FALSE(o.controller->PanelObject(Anchor::TopCenter)->activeSelf());
}

TEST_F(DebugControllerTest, ASecondControllerDestroysItsOwnObject) {
    DebugOverlay first = Build();
    // The second overlay is built while the first still lives. Its object is marked destroyed at
    // once, and the tick lets the destruction finish before the scenes are searched.
    DebugOverlay second = BuildDebugOverlay(nullptr, GameDef());
    EXPECT_TRUE(second.object->isDestroyed());
    Tick();
    EXPECT_EQ(DebugController::Instance(), first.controller);
    EXPECT_EQ(engine::SceneObject::Find("Debug"), first.object);
    int debugObjects = 0;
    // Root objects can sit in the persistent or the active scene, so both are counted; each name
    // comparison adds 0 or 1.
    for (engine::SceneObject* root : _engine->persistentScene()->rootObjects())
        debugObjects += root->name() == "Debug";
    for (engine::SceneObject* root : _engine->activeScene()->rootObjects())
        debugObjects += root->name() == "Debug";
    EXPECT_EQ(debugObjects, 1);
    // Four levels up from the object found must be the first overlay's object, so the search did
    // not pick up a label left by the second one.
    EXPECT_EQ(engine::SceneObject::Find("Debug FPS")->parent()->parent()->parent()->parent(), first.object);
}

TEST_F(DebugControllerTest, F3ShowsAndHidesTheOverlayInDebugBuilds) {
    StartEvents();
    DebugOverlay o = Build();
    EXPECT_TRUE(o.controller->overlayVisible());
    PressKey(SDL_SCANCODE_F3);
    EXPECT_FALSE(o.controller->overlayVisible());
    // Hiding must reach the label itself, not just flip the controller's flag.
    EXPECT_FALSE(o.fps->text()->isActiveAndEnabled());
    PressKey(SDL_SCANCODE_F3);
    EXPECT_TRUE(o.controller->overlayVisible());
}

TEST_F(DebugControllerTest, OnlyDebugAndQaBuildsShowOverlaysAndOnlyDesktopsTakeTheKey) {
    using P = engine::RuntimePlatform;
    // The two flags are independent: QA on Android shows overlays but takes no key, while a
    // publish build has neither even on a desktop.
    const struct {
        BuildType build;
        P platform;
        bool overlays, key;
    } cases[] = {
        {BuildType::DebugBuild, P::LinuxPlayer, true, true},
        {BuildType::QABuild, P::WindowsPlayer, true, true},
        {BuildType::PublishBuild, P::LinuxPlayer, false, false},
        {BuildType::QABuild, P::Android, true, false},
        {BuildType::DebugBuild, P::IPhonePlayer, true, false},
    };
    for (const auto& c : cases) {
        const DebugOverlayDef def = DebugOverlayDef::ForBuild(c.build, c.platform);
        EXPECT_EQ(def.overlaysEnabled, c.overlays) << static_cast<int>(c.build);
        EXPECT_EQ(def.controller.toggleKeyEnabled, c.key) << static_cast<int>(c.build);
    }

    StartEvents();
    // Linux takes the key in a debug build, so here the build type alone turns it off.
    DebugOverlayDef publish = DebugOverlayDef::ForBuild(BuildType::PublishBuild, P::LinuxPlayer);
    DebugOverlay o = Build(publish);
    PressKey(SDL_SCANCODE_F3);
    EXPECT_TRUE(o.controller->overlayVisible());  // the key does nothing, and there is nothing to show
    // No overlay sits in a panel here, so even top left, which shows in the first test, stays
    // hidden.
    for (Anchor a : DebugController::kAnchors)
        EXPECT_FALSE(o.controller->PanelObject(a)->activeSelf());
}

}  // namespace
}  // namespace floe
