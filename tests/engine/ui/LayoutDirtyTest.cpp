#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/UiFixture.h"

namespace {

using engine::Component;
using engine::ContentSizeFitter;
using engine::Image;
using engine::LayoutElement;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vector2;
using engine::VerticalLayoutGroup;

// Counts the layout passes that reach it (the widths pass calls every element once per pass).
class PassCounter : public Component, public engine::ILayoutElement {
  public:
    explicit PassCounter(int* passes) : _passes(passes) {}
    void CalculateLayoutInputHorizontal() override { ++*_passes; }

  private:
    int* _passes;
};

// A column under a size fitter: rows with set heights, a label wrapping at the column's width, a row
// sized by its picture, and a strip of two cells laid out by a row group inside it.
class LayoutDirtyTest : public floe::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        _canvas = MakeCanvas("Canvas");
        _column = MakeRect("Column", _canvas->sceneObject(), {0.5f, 1}, {300, 0}, {0, 0}, {0.5f, 1});
        VerticalLayoutGroup::Def def;
        def.padding = {10, 10, 20, 5};
        def.spacing = 8;
        def.childForceExpandHeight = false;
        _group = _column->sceneObject()->AddComponent<VerticalLayoutGroup>(def);
        ContentSizeFitter::Def fit;
        fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        _column->sceneObject()->AddComponent<ContentSizeFitter>(fit);
        _column->sceneObject()->AddComponent<PassCounter>(&_passes);

        _a = Row("A", 40);
        _b = Row("B", 60);
        _hidden = Row("Hidden", 30);
        _hidden->sceneObject()->SetActive(false);
        Text::Def td;
        td.text = "Short";
        td.fontSize = 24;
        _labelRect = MakeRect("Label", _column->sceneObject(), {0.5f, 0.5f}, {10, 10});
        _label = _labelRect->sceneObject()->AddComponent<Text>(td);
        Image::Def picture;
        picture.raycastTarget = false;
        _pictureRect = MakeRect("Picture", _column->sceneObject(), {0.5f, 0.5f}, {10, 10});
        _picture = _pictureRect->sceneObject()->AddComponent<Image>(picture);
        _strip = MakeRect("Strip", _column->sceneObject(), {0.5f, 0.5f}, {10, 50});
        _strip->sceneObject()->AddComponent<engine::HorizontalLayoutGroup>();
        _cell = MakeRect("Cell", _strip->sceneObject(), {0.5f, 0.5f}, {10, 10});
        MakeRect("Other Cell", _strip->sceneObject(), {0.5f, 0.5f}, {10, 10});
        Settle();
    }
    RectTransform* Row(const std::string& name, float preferredHeight) {
        RectTransform* rt = MakeRect(name, _column->sceneObject(), {0.5f, 0.5f}, {50, 10});
        LayoutElement::Def le;
        le.preferredHeight = preferredHeight;
        rt->sceneObject()->AddComponent<LayoutElement>(le);
        return rt;
    }
    // Frames of the canvas's own passes until one moves nothing.
    void Settle() {
        for (int i = 0; i < 5; ++i)
            _canvas->UpdateCanvas();
    }
    // Every rectangle of the canvas, where it is and how big.
    std::vector<std::pair<std::string, Rect>> Places() const {
        std::vector<std::pair<std::string, Rect>> out;
        Collect(_canvas->sceneObject(), out);
        return out;
    }
    static void Collect(const SceneObject* o, std::vector<std::pair<std::string, Rect>>& out) {
        if (const RectTransform* rt = o->rectTransform()) {
            engine::Vector3 at = rt->position();
            out.emplace_back(o->name(), Rect{at.x, at.y, rt->rect().width, rt->rect().height});
        }
        for (const SceneObject* child : o->children())
            Collect(child, out);
    }
    // What a full layout from scratch gives, whatever the canvas skipped.
    std::vector<std::pair<std::string, Rect>> FullLayout() {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_canvas->rectTransform());
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_canvas->rectTransform());
        return Places();
    }

    engine::Canvas* _canvas = nullptr;
    RectTransform* _column = nullptr;
    VerticalLayoutGroup* _group = nullptr;
    RectTransform *_a = nullptr, *_b = nullptr, *_hidden = nullptr;
    RectTransform* _labelRect = nullptr;
    Text* _label = nullptr;
    RectTransform* _pictureRect = nullptr;
    Image* _picture = nullptr;
    RectTransform *_strip = nullptr, *_cell = nullptr;
    int _passes = 0;
};

// Nothing changed, nothing laid out: not the canvas's frames, and not moves, scales or colours that no
// layout reads.
TEST_F(LayoutDirtyTest, NoPassWhileNothingALayoutReadsChanges) {
    int before = _passes;
    Settle();
    Tick(3);
    EXPECT_EQ(_passes, before) << "frames with nothing changed";

    RectTransform* loose = MakeRect("Loose", _canvas->sceneObject(), {0, 0}, {20, 20});
    Settle();
    before = _passes;
    loose->SetAnchoredPosition({30, 40});
    loose->SetLocalScale({2, 2, 1});
    _a->SetLocalScale({0.5f, 0.5f, 1});
    _label->SetAlpha(0.5f);
    _a->SetSizeDelta(_a->sizeDelta());  // the value it has
    _canvas->UpdateCanvas();
    EXPECT_EQ(_passes, before) << "a move outside any layout group, scales, a fade, an unchanged size";
}

// Each change that a layout reads is laid out at the canvas's next pass, exactly as a full layout from
// scratch would place everything, and then the passes stop again.
TEST_F(LayoutDirtyTest, EveryChangeALayoutReadsIsLaidOutAtTheNextPass) {
    auto sprite = engine::Sprite::Load(std::string(FLOE_TEST_DATA_DIR) + "/ui_engine/rounded_panel.svg");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves = true;  // false: the layout puts back what the change moved
    };
    const std::vector<Case> cases = {
        {"a label's text, wrapping onto more lines",
         [&] { _label->SetText("A fish a day keeps the penguins at bay, or so the old seal says to all."); }},
        {"a label's font size", [&] { _label->SetFontSize(40); }},
        {"a picture given a sprite", [&] { _picture->SetSprite(sprite); }},
        {"a hidden row shown", [&] { _hidden->sceneObject()->SetActive(true); }},
        {"a row hidden", [&] { _a->sceneObject()->SetActive(false); }},
        {"a row's layout element turned off",
         [&] { _a->sceneObject()->GetComponent<LayoutElement>()->SetEnabled(false); }},
        {"a row made to ignore the layout",
         [&] { _b->sceneObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true); }},
        {"a row's preferred height",
         [&] { _a->sceneObject()->GetComponent<LayoutElement>()->SetPreferredSize(-1, 90); }},
        {"a row added", [&] { Row("New", 25); }},
        {"a row destroyed",
         [&] {
             SceneObject::Destroy(_b->sceneObject());
             _engine->FlushDestroyed();
         }},
        {"a row moved to the top", [&] { _b->sceneObject()->SetAsFirstSibling(); }},
        {"a row moved in from elsewhere",
         [&] {
             RectTransform* outside = MakeRect("Outside", _canvas->sceneObject(), {0, 0}, {20, 33});
             _canvas->UpdateCanvas();
             outside->sceneObject()->SetParent(_column->sceneObject(), false);
         }},
        {"the group's spacing", [&] { _group->SetSpacing(20); }},
        {"the group's padding",
         [&] {
             _group->SetPadding({0, 0, 0, 0});
         }},
        {"the group turned off and a row resized",
         [&] {
             _group->SetEnabled(false);
             _a->SetSizeDelta({70, 70});
         }},
        {"the column narrowed",
         [&] {
             _column->SetSizeDelta({150, _column->sizeDelta().y});
         }},
        {"a cell of the inner strip moved by hand",
         [&] {
             _cell->SetAnchoredPosition({500, 500});
         },
         false},
        {"a cell of the inner strip hidden", [&] { _cell->sceneObject()->SetActive(false); }},
        {"the view resized", [&] { SetView(1080, 1920); }},
        {"the canvas scale", [&] { _canvas->GetComponent<engine::CanvasScaler>()->SetScaleFactor(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<std::pair<std::string, Rect>> before = Places();
        int passes = _passes;
        c.change();
        _canvas->UpdateCanvas();
        EXPECT_GT(_passes, passes) << "laid out at the next pass";
        std::vector<std::pair<std::string, Rect>> shown = Places();
        if (c.moves) {
            EXPECT_NE(shown, before) << "the change shows in the layout";
        } else {
            EXPECT_EQ(shown, before) << "put back where the layout keeps it";
        }
        EXPECT_EQ(shown, FullLayout()) << "as a full layout places it";
        Settle();
        passes = _passes;
        _canvas->UpdateCanvas();
        EXPECT_EQ(_passes, passes) << "and then no more passes";
    }
}

// A layout pass that moves something runs again at the next pass, as when every frame was laid out: a
// chain of fitters and groups settles over passes the same way.
TEST_F(LayoutDirtyTest, APassThatMovedSomethingRunsAgain) {
    _label->SetText("Longer text that wraps over a few lines of the column, or so we hope.");
    int passes = _passes;
    _canvas->UpdateCanvas();
    EXPECT_EQ(_passes, passes + 1);
    _canvas->UpdateCanvas();
    EXPECT_EQ(_passes, passes + 2) << "the first pass sized the column, so the second looks again";
    for (int i = 0; i < 5; ++i)
        _canvas->UpdateCanvas();
    EXPECT_LE(_passes, passes + 4) << "settled";
}

}  // namespace
