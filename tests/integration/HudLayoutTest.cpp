/*
 * Starts the game in this process once per window shape, goes from the main menu to the HUD and
 * compares screen rectangles. The test gathers the rectangles of the banners on show, then walks
 * the screen's object tree for controls that take input and adds the joystick's base. Each control
 * is checked against each banner and against the view. Both lists are checked for content first,
 * since the loops would pass on empty ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/DesktopAds.h"
#include "engine/ads/DesktopAdsBannerView.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "game/kit/types/GameEnums.h"
#include "game/play/game_flow/WorldController.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/integration/WindowShapes.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::Rect;
using engine::SceneObject;

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons, so rectangles that only share an edge do not overlap: a banner from y 0
    // to 100 and a button starting at y 100 give 100 < 100, which is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The casts drop fractions, so an overlap of less than a pixel can print as two rectangles that
// merely touch.
std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height));
}

void CollectSelectables(SceneObject* o, std::vector<SceneObject*>& out) {
    // An inactive object ends the walk here, and its whole subtree is skipped.
    if (!o->activeInHierarchy()) return;
    // A control that is not interactable is left out, but its children are still visited.
    if (auto* s = o->GetComponent<engine::Selectable>(); s && s->IsInteractable()) out.push_back(o);
    for (SceneObject* c : o->children())
        CollectSelectables(c, out);
}

class HudLayout : public ::testing::TestWithParam<WindowSize> {};

// The banner ad covers the bottom of the game view and takes the taps there, so every control of the HUD
// (its buttons and the joystick's base) must lie above it, on every window shape the 9:16 view fits in.
TEST_P(HudLayout, EveryControlOfTheHudLiesAboveTheBannerAndInsideTheView) {
    TempDir dir;
    WriteSaveFile(dir.path(), ReturningPlayer());
    InProcessGame game(dir.path(), {.width = GetParam().width, .height = GetParam().height});
    ASSERT_EQ(game.error(), "");
    ASSERT_EQ(UIController::Instance()->ActiveUI(), UIType::MainMenu);
    UIController::Instance()->DisplayUIGame();
    game.RunFor(3);  // the slide-in, and the banner's load
    ASSERT_EQ(WorldController::Instance()->CurrentGameState(), GameStateType::GamePlaying);
    engine::Canvas::ForceUpdateCanvases();

    std::vector<Rect> banners;
    if (auto* ads = engine::Engine::Current()->FindObjectOfType<engine::DesktopAds>())
        for (engine::DesktopAdsBannerView* view : ads->bannerViews())
            if (view->visible()) banners.push_back(view->ScreenRect());
    // These banners are scene objects found by name; one that is absent or inactive adds nothing.
    for (const char* name : {"Custom Banner", "No Wifi Banner"})
        if (SceneObject* o = SceneObject::Find(name); o && o->activeInHierarchy())
            banners.push_back(engine::RectTransformUtility::ScreenRect(*o->rectTransform()));
    ASSERT_FALSE(banners.empty()) << "no banner shows over the HUD";

    std::vector<SceneObject*> controls;
    CollectSelectables(SceneObject::Find("Game Screen"), controls);
    SceneObject* joystick = SceneObject::Find("Joystick");
    ASSERT_TRUE(joystick);
    // Added by hand, as the walk takes only objects with a Selectable; the base's own rectangle is
    // tested, not the whole joystick's.
    controls.push_back(joystick->FindChild("Base"));
    ASSERT_GE(controls.size(), 4u) << "pause, throw and slide buttons and the joystick";

    const Rect view{0, 0, static_cast<float>(engine::Screen::width()),
                    static_cast<float>(engine::Screen::height())};
    for (SceneObject* control : controls) {
        const Rect r = engine::RectTransformUtility::ScreenRect(*control->rectTransform());
        for (const Rect& banner : banners)
            EXPECT_FALSE(Overlap(r, banner)) << control->name() << " at " << Describe(r)
                                             << " lies under the banner at " << Describe(banner);
        EXPECT_TRUE(view.Contains(r.min()) && view.Contains(r.max()))
            << control->name() << " at " << Describe(r) << " leaves the view " << Describe(view);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HudLayout, kWindowShapes, WindowShapeName);

}  // namespace
}  // namespace floe::test
