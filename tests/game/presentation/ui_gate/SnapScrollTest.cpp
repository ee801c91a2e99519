/*
 * Tests the snapping pager by itself, with three pages in a scroll view, two page buttons and
 * their icons. Build wires them together, Swipe plays a drag of a given distance and duration by
 * calling the pager's handlers directly, and Settle lets the glide end. CurrentPage changes as
 * soon as a page is chosen, while the content's position follows over later frames, so the tests
 * check the two separately. The content stands at x 300, 0 and -300 for the three pages, which
 * means that going on moves it to the left.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"
#include "tests/support/UiFixture.h"

namespace {

using engine::Button;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::ScrollRect;
using engine::Vector2;
using floe::UIScrollRectSnapScroll;

// A pager of three 300 x 300 pages in the middle of a 540 x 960 view, with page buttons whose icons dim.
class SnapScrollTest : public floe::test::UiFixture {
  protected:
    // Plain pointers into the scene, valid until the canvas they were built on is destroyed.
    struct Pager {
        UIScrollRectSnapScroll* snap = nullptr;
        ScrollRect* scroll = nullptr;
        RectTransform* content = nullptr;
        Button* previous = nullptr;
        Button* next = nullptr;
        Image* previousIcon = nullptr;
        Image* nextIcon = nullptr;
    };

    // The settings come by value, so the buttons and icons of this pager can be filled in without
    // touching the caller's copy.
    Pager Build(bool horizontal = true, UIScrollRectSnapScroll::Def def = {}) {
        engine::Engine::ConstructionScope building;
        Pager p;
        SceneObject* root = MakeCanvas("Canvas")->sceneObject();
        RectTransform* view = MakeRect("Pager", root, {0.5f, 0.5f}, {300, 300});
        p.content = MakeRect("Content", view->sceneObject(), {0.5f, 0.5f}, {300, 300});
        // The pages are stacked on the same spot; spreading them out is the pager's work, which
        // the first test checks.
        for (int i = 0; i < 3; ++i)
            MakeImage("Page " + std::to_string(i + 1), p.content->sceneObject(), {0.5f, 0.5f}, {300, 300});
        auto button = [&](const std::string& name, float x, Image** icon) {
            Image* face = MakeImage(name, root, {0.5f, 0.5f}, {80, 80}, {x, -200});
            *icon = MakeImage(name + " Icon", face->sceneObject(), {0.5f, 0.5f}, {40, 40}, {}, false);
            return face->sceneObject()->AddComponent<Button>();
        };
        p.previous = button("Previous Page Button", -100, &p.previousIcon);
        p.next = button("Next Page Button", 100, &p.nextIcon);

        ScrollRect::Def scroll;
        scroll.content = p.content;
        scroll.horizontal = horizontal;
        scroll.vertical = !horizontal;
        // With inertia the scroll view would go on moving the content after a drag, against the
        // pager's own glide.
        scroll.inertia = false;
        p.scroll = view->sceneObject()->AddComponent<ScrollRect>(scroll);
        def.previousPageButton = p.previous;
        def.nextPageButton = p.next;
        def.previousPageButtonChildImage = p.previousIcon;
        def.nextPageButtonChildImage = p.nextIcon;
        p.snap = view->sceneObject()->AddComponent<UIScrollRectSnapScroll>(def);
        return p;
    }

    // Begin, first drag, content moved by `delta` over `seconds` of real time, end.
    void Swipe(const Pager& p, float delta, float seconds) {
        engine::PointerEventData data;
        p.snap->OnBeginDrag(data);
        p.snap->OnDrag(data);
        // Takes the place of the scroll view's dragging. A positive delta moves the content left,
        // towards the next page: from 300 a delta of 100 leads to 200.
        p.content->SetAnchoredPosition(p.content->anchoredPosition() + Vector2{-delta, 0});
        // The time that passes here lies between begin and end, so it is what the pager measures
        // as the length of the swipe.
        RunFor(seconds);
        p.snap->OnEndDrag(data);
    }

    void Settle() { RunFor(1.0f); }

    static float X(const Pager& p) { return p.content->anchoredPosition().x; }
};

TEST_F(SnapScrollTest, ThreePagesOf300LaySideBySideAndStartOnTheFirst) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        Pager p = Build(horizontal);
        const std::vector<SceneObject*>& pages = p.content->sceneObject()->children();
        // Offsets of the pages from the middle of the content. To show a page the content moves
        // the opposite way, so the page at -300 shows with the content at 300. Vertically the
        // first page is at the top, y 300, and shows with the content at -300.
        const float axis[3] = {-300, 0, 300};
        for (int i = 0; i < 3; ++i) {
            Vector2 at = pages[static_cast<size_t>(i)]->rectTransform()->anchoredPosition();
            Vector2 shows = p.snap->PagePositions()[static_cast<size_t>(i)];
            if (horizontal) {
                EXPECT_EQ(at, (Vector2{axis[i], 0}));
                EXPECT_EQ(shows, (Vector2{-axis[i], 0}));
            } else {
                EXPECT_EQ(at, (Vector2{0, -axis[i]}));
                EXPECT_EQ(shows, (Vector2{0, axis[i]}));
            }
        }
        // Three pages of 300 make 900 along the paging axis. The size delta is 0 on the other
        // axis, where the content stretches with its 300 unit parent.
        EXPECT_EQ(p.content->sizeDelta(), horizontal ? (Vector2{900, 0}) : (Vector2{0, 900}));
        EXPECT_EQ(p.content->rect().size(), horizontal ? (Vector2{900, 300}) : (Vector2{300, 900}));
        // The upper limit for a quick swipe is the size of one page.
        EXPECT_EQ(p.snap->FastSwipeThresholdMaxLimit(), 300);
        Settle();
        EXPECT_EQ(p.snap->CurrentPage(), 0);
        EXPECT_FALSE(p.snap->Gliding());
        EXPECT_EQ(p.content->anchoredPosition(), p.snap->PagePositions()[0]);
    }
}

// A swipe counts as quick when it is short in time and moves more than 3 units but less than a page; a
// quick one goes one page on in its direction, anything else lands on the nearest page.
TEST_F(SnapScrollTest, DragsEndOnTheRightPage) {
    struct Case {
        const char* name;
        // With 20 seconds allowed, the drags of 0.1 seconds all count as short, and distance alone
        // decides. The rows with 0.3 drag for 0.5 seconds and so count as slow.
        float thresholdTime;
        int startPage;
        float delta;  // content movement towards the next page
        float seconds;
        int expected;
    };
    // From the first page at x 300, a drag of 320 ends at -20, nearest to 0, the second page. One
    // of 470 ends at -170, which is 130 from the third page and 170 from the second. A slow drag
    // of 100 ends at 200 and goes back to 300; one of 200 ends at 100 and goes on to 0.
    const Case cases[] = {
        {"quick swipe of 100 goes on", 20, 0, 100, 0.1f, 1},
        {"quick swipe back goes back", 20, 1, -100, 0.1f, 0},
        {"2 units stay on the page", 20, 1, 2, 0.1f, 1},
        {"a whole page snaps to the nearest", 20, 0, 320, 0.1f, 1},
        {"a long drag snaps to the nearest", 20, 0, 470, 0.1f, 2},
        {"slow drag of 100 returns", 0.3f, 0, 100, 0.5f, 0},
        {"slow drag of 200 lands on the next", 0.3f, 0, 200, 0.5f, 1},
        {"quick swipe on the last page stays", 20, 2, 100, 0.1f, 2},
        {"quick swipe back on the first page stays", 20, 0, -100, 0.1f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIScrollRectSnapScroll::Def def;
        def.fastSwipeThresholdTime = c.thresholdTime;
        Pager p = Build(true, def);
        p.snap->SetPageNoAnimation(c.startPage);
        Swipe(p, c.delta, c.seconds);
        // Checked before Settle, since the page is decided when the drag ends and not when the
        // glide arrives.
        EXPECT_EQ(p.snap->CurrentPage(), c.expected);
        Settle();
        EXPECT_FLOAT_EQ(X(p), p.snap->PagePositions()[static_cast<size_t>(c.expected)].x);
        EXPECT_EQ(p.previous->interactable(), c.expected != 0);
        EXPECT_EQ(p.next->interactable(), c.expected != 2);
        // The pager's parent is the canvas, so this removes the whole build. The flush completes
        // it before the next row makes objects with the same names.
        SceneObject::Destroy(p.snap->sceneObject()->parent());
        _engine->FlushDestroyed();
    }
}

TEST_F(SnapScrollTest, PageButtonsAreDisabledAndDimmedAtTheEnds) {
    Pager p = Build();
    EXPECT_FALSE(p.previous->interactable());
    EXPECT_FLOAT_EQ(p.previousIcon->color().a, 0.6f);
    EXPECT_TRUE(p.next->interactable());
    EXPECT_FLOAT_EQ(p.nextIcon->color().a, 1.0f);

    p.snap->NextPage();
    // No frame has run since NextPage: the buttons follow the page number, not the glide.
    EXPECT_TRUE(p.previous->interactable());
    EXPECT_FLOAT_EQ(p.previousIcon->color().a, 1.0f);

    p.snap->LastPageNoAnimation();
    // Without animation the content is in place at once, so there is no Settle here.
    EXPECT_EQ(X(p), -300);
    EXPECT_FALSE(p.next->interactable());
    EXPECT_FLOAT_EQ(p.nextIcon->color().a, 0.6f);

    p.snap->NextPage();  // past the end it stays
    Settle();
    EXPECT_EQ(p.snap->CurrentPage(), 2);
    EXPECT_EQ(X(p), -300);

    p.snap->FirstPageNoAnimation();
    EXPECT_EQ(X(p), 300);
    EXPECT_FALSE(p.previous->interactable());
}

TEST_F(SnapScrollTest, AGlideStandsStillWhileTheGameIsPaused) {
    Pager p = Build();
    Settle();
    engine::Time::SetTimeScale(0);
    p.snap->NextPage();
    // Only the movement depends on game time; the page number changes even while the game is
    // paused.
    EXPECT_EQ(p.snap->CurrentPage(), 1);
    RunFor(2.0f);
    EXPECT_EQ(X(p), 300);
    EXPECT_TRUE(p.snap->Gliding());

    engine::Time::SetTimeScale(1);
    Tick();
    // A single frame moves the content part of the way, so it has to be strictly between the two
    // pages.
    EXPECT_LT(X(p), 300);
    EXPECT_GT(X(p), 0);
    Settle();
    EXPECT_EQ(X(p), 0);
    EXPECT_FALSE(p.snap->Gliding());
}

// The real event system: a mouse flick over a page hands the drag to the scroll view and the pager.
TEST_F(SnapScrollTest, AMouseFlickTurnsThePage) {
    StartEvents();
    Pager p = Build();
    Settle();
    // The flick covers 100 units to the left, more than 3 and less than a page of 300, so it
    // counts as quick and goes one page on.
    Drag({320, 480}, {220, 480}, 4);
    EXPECT_EQ(p.snap->CurrentPage(), 1);
    Settle();
    EXPECT_EQ(X(p), 0);
    EXPECT_EQ(p.scroll->velocity(), (Vector2{0, 0}));
}

}  // namespace
