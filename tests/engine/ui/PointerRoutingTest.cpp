#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "tests/support/UiFixture.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::Component;
using engine::EventSystem;
using engine::Image;
using engine::PointerEventData;
using engine::SceneObject;

// Writes every pointer event it gets as "name:event".
class PointerLog : public Component,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
  public:
    PointerLog(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }

  private:
    void Add(const char* e) { _log->push_back(_name + ":" + e); }
    std::vector<std::string>* _log;
    std::string _name;
};

class DragLog : public Component,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
  public:
    explicit DragLog(std::vector<std::string>* log) : _log(log) {}
    void OnBeginDrag(PointerEventData&) override { _log->push_back("drag:begin"); }
    void OnDrag(PointerEventData&) override { _log->push_back("drag:move"); }
    void OnEndDrag(PointerEventData&) override { _log->push_back("drag:end"); }

  private:
    std::vector<std::string>* _log;
};

class PointerRoutingTest : public floe::test::UiFixture {
  protected:
    std::string TopAt(float x, float y) {
        std::vector<engine::RaycastResult> hits;
        engine::Canvas::ForceUpdateCanvases();
        _events->RaycastAll({x, y}, hits);
        return hits.empty() ? "" : hits.front().object->name();
    }
    void SetUp() override {
        UiFixture::SetUp();
        _events = StartEvents();
    }
    EventSystem* _events = nullptr;
    std::vector<std::string> _log;
};

// The topmost raycast target wins: a later sibling over an earlier one, a higher sort order over a canvas
// made later, and a picture that is not a raycast target lets the pointer through.
TEST_F(PointerRoutingTest, TheTopmostRaycastTargetIsHit) {
    Canvas* high = MakeCanvas("High", 1, 5);
    Canvas* low = MakeCanvas("Low", 1, 0);
    MakeImage("LowPanel", low->sceneObject(), {0.5f, 0.5f}, {400, 400});
    MakeImage("HighBack", high->sceneObject(), {0.5f, 0.5f}, {200, 200});
    MakeImage("HighFront", high->sceneObject(), {0.5f, 0.5f}, {100, 100});
    Image* glass = MakeImage("Glass", high->sceneObject(), {0.5f, 0.5f}, {50, 50}, {0, 0}, false);

    EXPECT_EQ(TopAt(270, 480), "HighFront");  // through the glass, the later sibling
    EXPECT_EQ(TopAt(270 + 80, 480), "HighBack");
    EXPECT_EQ(TopAt(270 + 150, 480), "LowPanel");
    EXPECT_EQ(TopAt(10, 10), "");
    low->SetSortOrder(10);
    EXPECT_EQ(TopAt(270, 480), "LowPanel");
    low->SetSortOrder(0);

    glass->SetRaycastTarget(true);
    EXPECT_EQ(TopAt(270, 480), "Glass");
    glass->sceneObject()->SetActive(false);
    EXPECT_EQ(TopAt(270, 480), "HighFront");
    high->SetEnabled(false);
    EXPECT_EQ(TopAt(270, 480), "LowPanel");
}

// Developer overlays draw over the game but give way to it: a tap on the overlay over one of the game's
// controls is the control's; over nothing that takes taps (a plain panel, no canvas at all) the overlay
// takes it. An overlay that does not give way keeps every tap it covers.
TEST_F(PointerRoutingTest, AnOverlayThatGivesWayLeavesTheControlsBelowTheirTaps) {
    Canvas* game = MakeCanvas("Game", 1, 0);
    MakeImage("Panel", game->sceneObject(), {0.5f, 0.5f}, {540, 600});
    MakeImage("GameButton", game->sceneObject(), {0.5f, 0.5f}, {100, 100}, {-100, 0})
        ->sceneObject()
        ->AddComponent<PointerLog>(&_log, "button");
    Canvas* debug = MakeCanvas("Debug", 1, 1000);
    debug->SetGivesWayToControlsBelow(true);
    MakeImage("Overlay", debug->sceneObject(), {0.5f, 0.5f}, {540, 960})
        ->sceneObject()
        ->AddComponent<PointerLog>(&_log, "overlay");
    Tick();

    struct Row {
        float x, y;
        const char* taken;
    };
    for (const Row& row : {Row{170, 480, "button"}, Row{400, 480, "overlay"}, Row{270, 900, "overlay"}}) {
        _log.clear();
        Click(row.x, row.y);
        EXPECT_NE(std::find(_log.begin(), _log.end(), std::string(row.taken) + ":click"), _log.end())
            << row.x << ", " << row.y << " goes to " << row.taken;
        EXPECT_EQ(std::count_if(_log.begin(), _log.end(),
                                [](const std::string& e) { return e.ends_with(":click"); }),
                  1);
    }
    debug->SetGivesWayToControlsBelow(false);
    _log.clear();
    Click(170, 480);
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "overlay:click"), 1);
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "button:click"), 0);
}

// A screen shrunk to nothing by its hide animation stays active, yet takes no taps: what is under it does.
TEST_F(PointerRoutingTest, APanelScaledToNothingTakesNoTaps) {
    Canvas* canvas = MakeCanvas("Canvas", 2);
    MakeImage("Game", canvas->sceneObject(), {0.5f, 0.5f}, {270, 480});
    Image* pause = MakeImage("PausePanel", canvas->sceneObject(), {0.5f, 0.5f}, {200, 300});
    MakeImage("ResumeButton", pause->sceneObject(), {0.5f, 0.5f}, {100, 50});
    EXPECT_EQ(TopAt(270, 480), "ResumeButton");
    for (engine::Vector3 s : {engine::Vector3{0, 0, 0}, engine::Vector3{1, 0, 1}}) {
        pause->transform().SetLocalScale(s);
        EXPECT_EQ(TopAt(270, 480), "Game");
        EXPECT_EQ(TopAt(10, 10), "Game");
    }
    pause->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(TopAt(270, 480), "ResumeButton");
}

// Events go to the hit object or its nearest parent that takes them; a disabled handler is skipped.
TEST_F(PointerRoutingTest, EventsBubbleToTheNearestHandler) {
    Canvas* canvas = MakeCanvas("Canvas", 2);
    Image* outer = MakeImage("Outer", canvas->sceneObject(), {0.5f, 0.5f}, {200, 200});
    outer->sceneObject()->AddComponent<PointerLog>(&_log, "outer");
    Image* inner = MakeImage("Inner", outer->sceneObject(), {0.5f, 0.5f}, {100, 100});
    PointerLog* innerLog = inner->sceneObject()->AddComponent<PointerLog>(&_log, "inner");
    MakeImage("Label", inner->sceneObject(), {0.5f, 0.5f}, {40, 40});
    Tick();

    Click(270, 480);  // on the label, which handles nothing
    EXPECT_EQ(_log, (std::vector<std::string>{"inner:enter", "outer:enter", "inner:down", "inner:up",
                                              "inner:click"}));

    _log.clear();
    innerLog->SetEnabled(false);
    Click(270, 480);
    EXPECT_EQ(_log, (std::vector<std::string>{"outer:down", "outer:up", "outer:click"}));

    // Moving off both: exits, innermost first.
    _log.clear();
    innerLog->SetEnabled(true);
    MouseMove(20, 20);
    Tick();
    EXPECT_EQ(_log, (std::vector<std::string>{"inner:exit", "outer:exit"}));
}

// A release over another object is no click; the press still gets its up.
TEST_F(PointerRoutingTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("A", canvas->sceneObject(), {0.5f, 0.5f}, {100, 100}, {-100, 0})
        ->sceneObject()
        ->AddComponent<PointerLog>(&_log, "a");
    Tick();
    MouseMove(170, 480);
    MouseButton(true, 170, 480);
    Tick();
    MouseMove(500, 480);
    MouseButton(false, 500, 480);
    Tick();
    EXPECT_EQ(_log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "a:up"}));
}

struct DragCase {
    const char* name;
    float distance;  // pixels the pressed pointer moves
    std::vector<std::string> expected;
};

class DragThresholdTest : public PointerRoutingTest, public ::testing::WithParamInterface<DragCase> {};

// A button inside a draggable panel: a short wobble is a click, a longer move is a drag that takes the
// press away from the button without a click.
TEST_P(DragThresholdTest, DecidesBetweenClickAndDrag) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage("Panel", canvas->sceneObject(), {0.5f, 0.5f}, {500, 500});
    panel->sceneObject()->AddComponent<DragLog>(&_log);
    MakeImage("Button", panel->sceneObject(), {0.5f, 0.5f}, {100, 100})
        ->sceneObject()
        ->AddComponent<PointerLog>(&_log, "button");
    Tick();
    Drag({270, 480}, {270 + GetParam().distance, 480}, 4);
    std::erase(_log, "button:enter");
    std::erase(_log, "button:exit");
    // Consecutive moves collapse to one for the comparison.
    _log.erase(std::unique(_log.begin(), _log.end()), _log.end());
    EXPECT_EQ(_log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DragThresholdTest,
    ::testing::Values(DragCase{"Wobble", 6, {"button:down", "button:up", "button:click"}},
                      DragCase{
                          "Swipe", 60, {"button:down", "drag:begin", "button:up", "drag:move", "drag:end"}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// Two fingers on two buttons each click their own; a tap that goes down and up between two frames
// still clicks; the made-up mouse of a touch screen does not click twice.
TEST_F(PointerRoutingTest, TouchesClickTheirOwnTargets) {
    Canvas* canvas = MakeCanvas("Canvas");
    int left = 0, right = 0;
    auto button = [&](const char* name, float x, int* count) {
        Image* img = MakeImage(name, canvas->sceneObject(), {0.5f, 0.5f}, {100, 100}, {x, 0});
        img->sceneObject()->AddComponent<Button>()->onClick().AddListener([count] { ++*count; });
    };
    button("Left", -150, &left);
    button("Right", 150, &right);
    Tick();
    Finger(SDL_FINGERDOWN, 1, 120, 480);
    Tick();
    Finger(SDL_FINGERDOWN, 2, 420, 480);
    Tick();
    Finger(SDL_FINGERUP, 1, 120, 480);
    Finger(SDL_FINGERUP, 2, 420, 480);
    Tick();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);

    Finger(SDL_FINGERDOWN, 3, 120, 480);
    Finger(SDL_FINGERUP, 3, 120, 480);
    MouseMove(120, 480);
    MouseButton(true, 120, 480);
    MouseButton(false, 120, 480);
    Tick();
    Tick();
    EXPECT_EQ(left, 2);
}

// On a touch screen SDL also reports a mouse at the finger. Once the finger lifts, that mouse must not
// leave the tapped button hovered.
TEST_F(PointerRoutingTest, TheMouseMadeUpFromTouchesDoesNotHover) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Shop", canvas->sceneObject(), {0.5f, 0.5f}, {100, 100})
        ->sceneObject()
        ->AddComponent<PointerLog>(&_log, "shop");
    Tick();
    Finger(SDL_FINGERDOWN, 1, 270, 480);
    MouseMove(270, 480);
    MouseButton(true, 270, 480);
    Tick();
    Finger(SDL_FINGERUP, 1, 270, 480);
    MouseButton(false, 270, 480);
    Tick();
    Tick(3);
    EXPECT_EQ(_log,
              (std::vector<std::string>{"shop:enter", "shop:down", "shop:up", "shop:click", "shop:exit"}));
    // A real mouse moving afterwards hovers again.
    MouseMove(275, 480);
    Tick();
    EXPECT_EQ(_log.back(), "shop:enter");
}

// Menus work while the game is paused.
TEST_F(PointerRoutingTest, ButtonsWorkAtTimeScaleZero) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeImage("Resume", canvas->sceneObject(), {0.5f, 0.5f}, {100, 100})
        ->sceneObject()
        ->AddComponent<Button>()
        ->onClick()
        .AddListener([&] { ++clicks; });
    engine::Time::SetTimeScale(0);
    Tick();
    Click(270, 480);
    EXPECT_EQ(clicks, 1);
}

// A screen closed while a finger is on one of its buttons: nothing is sent to the gone object, and the
// next press works.
TEST_F(PointerRoutingTest, ObjectDestroyedUnderAPressedPointer) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* doomed = MakeImage("Doomed", canvas->sceneObject(), {0.5f, 0.5f}, {100, 100});
    doomed->sceneObject()->AddComponent<PointerLog>(&_log, "doomed");
    Image* after = MakeImage("After", canvas->sceneObject(), {0.5f, 0.5f}, {300, 300});
    after->sceneObject()->SetAsFirstSibling();
    after->sceneObject()->AddComponent<PointerLog>(&_log, "after");
    Tick();
    MouseMove(270, 480);
    MouseButton(true, 270, 480);
    Tick();
    SceneObject::Destroy(doomed->sceneObject());
    Tick();
    MouseButton(false, 270, 480);
    Tick();
    EXPECT_EQ(_log, (std::vector<std::string>{"doomed:enter", "doomed:down", "after:enter"}));
    _log.clear();
    Click(270, 480);
    EXPECT_EQ(_log, (std::vector<std::string>{"after:down", "after:up", "after:click"}));
}

}  // namespace

namespace {

// A raycast target that counts how often pointers are tested against it, and never takes them: it lies
// under the pointer, so ray casts cannot pass it over by its bounds.
class CountedTarget : public engine::Graphic {
  public:
    explicit CountedTarget(int* tests) : engine::Graphic(Def{}), _tests(tests) {}
    bool HitTest(engine::Vector2) const override {
        ++*_tests;
        return false;
    }
    void Draw(engine::CanvasDrawContext&) override {}

  private:
    int* _tests;
};

// A mouse resting in one place is told when the UI moves under it, by each kind of change that moves
// what it is over; it is tested against the UI again only after such a change.
TEST_F(PointerRoutingTest, AStillPointerIsToldWhenTheUiMovesUnderIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    Canvas* over = MakeCanvas("Over", 1, 5);
    Image* panel = MakeImage("Panel", canvas->sceneObject(), {0.5f, 0.5f}, {100, 100}, {200, 0});
    panel->sceneObject()->AddComponent<PointerLog>(&_log, "panel");
    Image* cover = MakeImage("Cover", over->sceneObject(), {0.5f, 0.5f}, {100, 100});
    cover->sceneObject()->AddComponent<PointerLog>(&_log, "cover");
    cover->sceneObject()->SetActive(false);
    // One on each canvas: whichever is cast first counts.
    int tests = 0;
    for (Canvas* c : {canvas, over})
        MakeRect("Counted", c->sceneObject(), {0.5f, 0.5f}, {2000, 2000})
            ->sceneObject()
            ->AddComponent<CountedTarget>(&tests);
    MouseMove(270, 480);
    Tick(2);

    int before = tests;
    Tick(5);
    EXPECT_EQ(tests, before) << "nothing moved: the last cast stands";
    EXPECT_TRUE(_log.empty());

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"slid under the pointer",
         [&] {
             panel->rectTransform()->SetAnchoredPosition({0, 0});
         },
         {"panel:enter"}},
        {"shrunk away",
         [&] {
             panel->transform().SetLocalScale({0, 0, 1});
         },
         {"panel:exit"}},
        {"grown back",
         [&] {
             panel->transform().SetLocalScale({1, 1, 1});
         },
         {"panel:enter"}},
        {"covered by a panel shown above",
         [&] { cover->sceneObject()->SetActive(true); },
         {"panel:exit", "cover:enter"}},
        {"the cover lets pointers through",
         [&] { cover->SetRaycastTarget(false); },
         {"cover:exit", "panel:enter"}},
        {"the cover takes them again", [&] { cover->SetRaycastTarget(true); }, {"panel:exit", "cover:enter"}},
        {"its canvas sent below", [&] { over->SetSortOrder(-1); }, {"cover:exit", "panel:enter"}},
        {"the cover hidden", [&] { cover->sceneObject()->SetActive(false); }, {}},
        {"its pivot moved off the pointer",
         [&] {
             panel->rectTransform()->SetPivot({-0.5f, 0.5f});
         },
         {"panel:exit"}},
        {"and back",
         [&] {
             panel->rectTransform()->SetPivot({0.5f, 0.5f});
         },
         {"panel:enter"}},
        {"its picture turned off", [&] { panel->SetEnabled(false); }, {"panel:exit"}},
        {"its picture on again", [&] { panel->SetEnabled(true); }, {"panel:enter"}},
        {"destroyed", [&] { SceneObject::Destroy(panel->sceneObject()); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        _log.clear();
        s.change();
        before = tests;
        Tick();
        EXPECT_EQ(_log, s.expected);
        EXPECT_GT(tests, before) << "cast again after the change";
        Tick();  // what the frame's end did (freeing the destroyed) is a change too
        before = tests;
        Tick(3);
        EXPECT_EQ(tests, before) << "and not again while nothing changes";
    }
}

// A world canvas is hit through its camera: a camera moving under a still pointer moves the canvas too.
TEST_F(PointerRoutingTest, AStillPointerIsToldWhenTheCameraOfAWorldCanvasMoves) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetPixelSize(540, 960);
    SceneObject* world = SceneObject::CreateWithRect("World Canvas");
    Canvas::Def def;
    def.renderMode = Canvas::RenderMode::WorldSpace;
    world->AddComponent<Canvas>(def);
    world->rectTransform()->SetSizeDelta({1000, 1000});
    world->transform().SetLocalScale({0.01f, 0.01f, 1});
    Image* popup = MakeImage("Popup", world, {0.5f, 0.5f}, {100, 100});
    popup->sceneObject()->AddComponent<PointerLog>(&_log, "popup");
    MouseMove(270, 480);  // the middle of the view: where the camera looks
    Tick(2);
    EXPECT_EQ(_log, (std::vector<std::string>{"popup:enter"}));

    _log.clear();
    cameraObject->transform().SetPosition({3, 0, -10});
    Tick();
    EXPECT_EQ(_log, (std::vector<std::string>{"popup:exit"}));
    _log.clear();
    camera->SetOrthographicSize(0.2f);
    world->transform().SetPosition({3, 0, 0});
    Tick();
    EXPECT_EQ(_log, (std::vector<std::string>{"popup:enter"})) << "the canvas followed the camera";
    _log.clear();
    camera->SetEnabled(false);
    Tick();
    EXPECT_EQ(_log, (std::vector<std::string>{"popup:exit"})) << "no camera, no way in";
}

}  // namespace
