#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/UiFixture.h"

namespace {

using engine::PointerEventData;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;

// Hears the scroll view's drags from beside it, as the snap pager does.
class DragEcho : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
  public:
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    int begins = 0, drags = 0, ends = 0;
};

// A 200 x 300 view (400 x 600 pixels at scale 2) over a 1000-unit-tall list, read from the top.
class ScrollRectTest : public floe::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartEvents();
        engine::Canvas* canvas = MakeCanvas("Canvas", 2);
        engine::Image* view = MakeImage("Scroll View", canvas->sceneObject(), {0.5f, 0.5f}, {200, 300});
        view->sceneObject()->AddComponent<engine::RectMask2D>();
        _content = MakeRect("Content", view->sceneObject(), {0, 1}, {0, 1000}, {0, 0}, {0.5f, 1});
        _content->SetAnchors({0, 1}, {1, 1});
        _content->SetSizeDelta({0, 1000});
        _content->SetAnchoredPosition({0, 0});
        _button = MakeImage("Item", _content->sceneObject(), {0.5f, 1}, {200, 100}, {0, -50});
        _button->sceneObject()->AddComponent<engine::Button>()->onClick().AddListener([this] { ++_clicks; });
        ScrollRect::Def def;
        def.content = _content;
        def.horizontal = false;
        _scroll = view->sceneObject()->AddComponent<ScrollRect>(def);
        _echo = view->sceneObject()->AddComponent<DragEcho>();
        Tick();
    }
    float y() const { return _content->anchoredPosition().y; }

    RectTransform* _content = nullptr;
    engine::Image* _button = nullptr;
    ScrollRect* _scroll = nullptr;
    DragEcho* _echo = nullptr;
    int _clicks = 0;
};

// The content follows the finger in canvas units (pixels / scale), and a drag is no click on the item
// it started on; the pager beside the scroll view hears every drag event too.
TEST_F(ScrollRectTest, DragMovesTheContentAndIsHeardBeside) {
    Drag({270, 700}, {270, 800}, 5, 40);
    EXPECT_NEAR(y(), 50, 1e-3f);
    EXPECT_EQ(_clicks, 0);
    EXPECT_EQ(_echo->begins, 1);
    EXPECT_EQ(_echo->drags, 5);
    EXPECT_EQ(_echo->ends, 1);
    // Across the list sideways: a vertical list does not move sideways.
    Drag({270, 600}, {400, 600}, 5, 40);
    EXPECT_NEAR(_content->anchoredPosition().x, 0, 1e-3f);
}

// Let go mid-swipe and the list glides on, slowing by the deceleration rate each second, also while the
// game is paused; zeroing the velocity stops it dead.
TEST_F(ScrollRectTest, FlingGlidesWithInertiaUntilStopped) {
    engine::Time::SetTimeScale(0);
    Drag({270, 500}, {270, 700}, 4);
    float released = y();
    float v0 = _scroll->velocity().y;
    ASSERT_GT(v0, 500);
    Tick(30);
    EXPECT_GT(y(), released + 50) << "keeps moving after the finger lifts";
    float v = _scroll->velocity().y;
    EXPECT_LT(v, v0);
    // Half a second later the speed is down by the rate's square root.
    EXPECT_NEAR(v / v0, std::pow(0.135f, 30 / 60.0f), 0.05f);

    _scroll->SetVelocity({0, 0});
    float stopped = y();
    Tick(10);
    EXPECT_EQ(y(), stopped);

    // A finger put on a gliding list stops it without a drag.
    _scroll->SetVelocity({0, 800});
    Tick();
    MouseButton(true, 270, 300);
    Tick();
    float held = y();
    Tick(5);
    EXPECT_EQ(y(), held);
    EXPECT_EQ(_scroll->velocity().y, 0);
    MouseButton(false, 270, 300);
    Tick();
}

struct EdgeCase {
    const char* name;
    ScrollRect::MovementType type;
};

class ScrollEdgeTest : public ScrollRectTest, public ::testing::WithParamInterface<EdgeCase> {};

// Pulled down past its top: an elastic list stretches less than the finger moves and springs back; a
// clamped one does not move past the edge at all.
TEST_P(ScrollEdgeTest, PastTheEdge) {
    _scroll->SetMovementType(GetParam().type);
    Drag({270, 700}, {270, 500}, 5, 20);  // 100 units down, past the top
    bool elastic = GetParam().type == ScrollRect::MovementType::Elastic;
    if (elastic) {
        EXPECT_LT(y(), -10);
        EXPECT_GT(y(), -100);
        RunFor(1.0f);
        EXPECT_NEAR(y(), 0, 1e-3f) << "springs all the way home";
    } else {
        EXPECT_EQ(y(), 0);
    }
    // The far end: at most the hidden length.
    _scroll->SetVelocity({0, 3000});
    RunFor(2.0f);
    EXPECT_NEAR(y(), 700, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Types, ScrollEdgeTest,
                         ::testing::Values(EdgeCase{"Elastic", ScrollRect::MovementType::Elastic},
                                           EdgeCase{"Clamped", ScrollRect::MovementType::Clamped}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             return std::string(info.param.name);
                         });

// 1 at the top of the list, 0 at its bottom; setting it places the content.
TEST_F(ScrollRectTest, NormalizedPosition) {
    EXPECT_NEAR(_scroll->verticalNormalizedPosition(), 1, 1e-4f);
    _scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 700, 1e-3f);
    _scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), 350, 1e-3f);
    EXPECT_NEAR(_scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

// The mouse wheel away from the player shows what is above; towards, what is below.
TEST_F(ScrollRectTest, MouseWheelScrolls) {
    _scroll->SetVerticalNormalizedPosition(0.5f);
    MouseMove(270, 480);
    Tick();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    e.wheel.preciseY = -1;
    SDL_PushEvent(&e);
    Tick();
    EXPECT_NEAR(y(), 350 + _scroll->scrollSensitivity(), 0.5f);
}

}  // namespace
