#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/game/presentation/ui/ScreensFixture.h"

namespace {

using engine::Canvas;
using engine::SceneObject;
using engine::Vector2;

// Every graphic a pointer at the view point reaches, topmost first, found by walking every object of
// every canvas: what ray casts gave before they passed over subtrees by their bounds.
std::vector<SceneObject*> WalkedHits(Vector2 screenPoint) {
    std::vector<SceneObject*> hits;
    std::vector<Canvas*> canvases;
    Canvas::PointerOrder(canvases);
    for (Canvas* c : canvases) {
        if (!c->AcceptsScreenPoint(screenPoint)) continue;
        Vector2 world = c->ScreenToCanvasWorld(screenPoint);
        std::vector<SceneObject*> inCanvas;
        std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
            if (!o->activeInHierarchy() || o->isDestroyed()) return;
            for (const auto& comp : o->components())
                if (auto* m = dynamic_cast<engine::RectMask2D*>(comp.get()); m && m->isActiveAndEnabled())
                    if (!m->ContainsWorldPoint(world)) return;
            for (const auto& comp : o->components()) {
                auto* g = dynamic_cast<engine::Graphic*>(comp.get());
                if (g && g->isActiveAndEnabled() && g->raycastTarget() && !g->isDestroyed() &&
                    g->HitTest(world))
                    inCanvas.push_back(o);
            }
            for (SceneObject* child : o->children())
                walk(child);
        };
        walk(c->sceneObject());
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

std::vector<SceneObject*> CastHits(Vector2 screenPoint) {
    std::vector<engine::RaycastResult> results;
    engine::EventSystem::current()->RaycastAll(screenPoint, results);
    std::vector<SceneObject*> hits;
    for (const auto& r : results)
        hits.push_back(r.object);
    return hits;
}

class RaycastScreensTest : public floe::test::ScreensFixture {};

// On each of the game's screens, as a player opens them: every button showing takes a tap at its
// centre, and at every point of the view (a grid, and the buttons' centres) the ray casts find exactly
// what walking every object finds, in the same order.
TEST_F(RaycastScreensTest, EachButtonsCentreHitsItAndEveryPointHitsWhatAFullWalkHits) {
    Build();
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Screen> screens = {
        {"main menu", [] {}},
        {"options", [&] { ui().DisplayUIOptions(); }},
        {"credits", [&] { ui().DisplayUICredits(); }},
        {"main menu again", [&] { ui().DisplayUIMainMenu(); }},
        {"a run", [&] { ui().DisplayUIGame(); }},
        {"pause", [&] { ui().DisplayUIPause(); }},
        {"game over", [&] { ui().DisplayUIGameOver(); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        RunFor(0.6f);
        Canvas::ForceUpdateCanvases();
        std::vector<Vector2> points;
        const int w = engine::Screen::width(), h = engine::Screen::height();
        for (int y = 4; y < h; y += 16)
            for (int x = 4; x < w; x += 16)
                points.push_back({static_cast<float>(x), static_cast<float>(y)});
        std::vector<engine::Button*> buttons;
        engine::Engine::Current()->FindObjectsOfType(buttons);
        int buttonsHit = 0;
        for (engine::Button* b : buttons) {
            if (!b->isActiveAndEnabled() || !b->interactable()) continue;
            Vector2 c = engine::RectTransformUtility::ScreenRect(*b->sceneObject()->rectTransform()).center();
            if (c.x < 0 || c.y < 0 || c.x > w || c.y > h) continue;
            points.push_back(c);
            std::vector<SceneObject*> hits = CastHits(c);
            // A button below an open screen is covered by it; one on the top screen takes the tap.
            std::vector<SceneObject*> walked = WalkedHits(c);
            if (walked.empty()) continue;
            SceneObject* top = walked.front();
            if (top == b->sceneObject() || top->IsChildOf(b->sceneObject())) {
                ++buttonsHit;
                ASSERT_FALSE(hits.empty()) << b->sceneObject()->name();
                EXPECT_TRUE(hits.front() == b->sceneObject() || hits.front()->IsChildOf(b->sceneObject()))
                    << b->sceneObject()->name() << " got " << hits.front()->name();
            }
        }
        EXPECT_GT(buttonsHit, 0) << "a screen with no button to tap proves nothing";
        for (Vector2 p : points) {
            ASSERT_EQ(CastHits(p), WalkedHits(p)) << "at " << p.x << ", " << p.y;
        }
    }
}

}  // namespace
