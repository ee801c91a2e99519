#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/UiFixture.h"

namespace {

using engine::ContentSizeFitter;
using engine::LayoutElement;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::TextAnchor;
using engine::Vector3;
using engine::VerticalLayoutGroup;

class LayoutTest : public floe::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        _canvas = MakeCanvas("Canvas");
    }
    RectTransform* Child(RectTransform* parent, const char* name, float preferredHeight, float width = 50) {
        RectTransform* rt = MakeRect(name, parent->sceneObject(), {0.5f, 0.5f}, {width, 10});
        LayoutElement::Def le;
        le.preferredHeight = preferredHeight;
        rt->sceneObject()->AddComponent<LayoutElement>(le);
        return rt;
    }
    // Top and bottom edges in the group's own space, measured down from its top.
    static std::pair<float, float> Span(const RectTransform& child, const RectTransform& group) {
        Vector3 c[4];
        child.GetWorldCorners(c);
        float top = group.InverseTransformPoint(c[1]).y, bottom = group.InverseTransformPoint(c[0]).y;
        float groupTop = group.rect().y + group.rect().height;
        return {groupTop - top, groupTop - bottom};
    }
    engine::Canvas* _canvas = nullptr;
};

// A column of rows under a size fitter, as the debug panels and the dropdown list use it: padding,
// spacing, rows at their preferred heights and stretched across, a label as tall as its wrapped text,
// and the column as tall as all of it. Hidden and ignoring rows take no room.
TEST_F(LayoutTest, ColumnWithSizeFitter) {
    RectTransform* group = MakeRect("Column", _canvas->sceneObject(), {0.5f, 1}, {300, 0}, {0, 0}, {0.5f, 1});
    VerticalLayoutGroup::Def def;
    def.padding = {10, 10, 20, 5};
    def.spacing = 8;
    def.childForceExpandHeight = false;
    group->sceneObject()->AddComponent<VerticalLayoutGroup>(def);
    ContentSizeFitter::Def fit;
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    group->sceneObject()->AddComponent<ContentSizeFitter>(fit);

    RectTransform* a = Child(group, "A", 40);
    RectTransform* hidden = Child(group, "Hidden", 500);
    hidden->sceneObject()->SetActive(false);
    RectTransform* b = Child(group, "B", 60);
    RectTransform* ignored = Child(group, "Ignored", 500);
    ignored->sceneObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Text::Def td;
    td.text = "A fish a day keeps the penguins at bay, or so the old seal says.";
    td.fontSize = 24;
    RectTransform* labelRect = MakeRect("Label", group->sceneObject(), {0.5f, 0.5f}, {10, 10});
    Text* label = labelRect->sceneObject()->AddComponent<Text>(td);

    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    EXPECT_EQ(a->rect().width, 280);
    EXPECT_EQ(labelRect->rect().width, 280);
    auto [aTop, aBottom] = Span(*a, *group);
    EXPECT_NEAR(aTop, 20, 1e-3f);
    EXPECT_NEAR(aBottom, 60, 1e-3f);
    auto [bTop, bBottom] = Span(*b, *group);
    EXPECT_NEAR(bTop, 68, 1e-3f);
    EXPECT_NEAR(bBottom, 128, 1e-3f);
    float textHeight = label->preferredHeight();
    EXPECT_GT(textHeight, 24 * 1.5f) << "wraps onto more than one line at 280 units";
    EXPECT_NEAR(labelRect->rect().height, textHeight, 1e-3f);
    EXPECT_NEAR(group->rect().height, 20 + 40 + 8 + 60 + 8 + textHeight + 5, 1e-3f);
    EXPECT_EQ(ignored->sizeDelta().y, 10) << "left where it was";

    // Narrower column, taller label, taller column: heights follow the widths given.
    group->SetSizeDelta({150, group->sizeDelta().y});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    EXPECT_GT(label->preferredHeight(), textHeight);
    EXPECT_NEAR(group->rect().height, 20 + 40 + 8 + 60 + 8 + label->preferredHeight() + 5, 1e-3f);
}

// Children that keep their own size are only placed: in the middle across, and the block centred along
// the column when the column is taller than they need. The canvas runs the layout by itself each frame.
TEST_F(LayoutTest, AlignmentPlacesChildrenThatKeepTheirSize) {
    RectTransform* group = MakeRect("Column", _canvas->sceneObject(), {0.5f, 0.5f}, {300, 400});
    VerticalLayoutGroup::Def def;
    def.childControlWidth = false;
    def.childControlHeight = false;
    def.childForceExpandWidth = false;
    def.childForceExpandHeight = false;
    def.childAlignment = TextAnchor::MiddleCenter;
    def.spacing = 10;
    group->sceneObject()->AddComponent<VerticalLayoutGroup>(def);
    RectTransform* a = MakeRect("A", group->sceneObject(), {0, 0}, {100, 50});
    RectTransform* b = MakeRect("B", group->sceneObject(), {0, 0}, {200, 90});
    _canvas->UpdateCanvas();

    EXPECT_EQ(a->sizeDelta(), (engine::Vector2{100, 50}));
    // 150 of height used out of 400: 125 above.
    auto [aTop, aBottom] = Span(*a, *group);
    EXPECT_NEAR(aTop, 125, 1e-3f);
    auto [bTop, bBottom] = Span(*b, *group);
    EXPECT_NEAR(bTop, 185, 1e-3f);
    EXPECT_NEAR(bBottom, 275, 1e-3f);
    EXPECT_NEAR(a->position().x, 270, 1e-3f);
    EXPECT_NEAR(b->position().x, 270, 1e-3f);
}

// A label with a fitter on both axes is exactly the size of its text; more text, bigger label.
TEST_F(LayoutTest, LabelFitsItsText) {
    RectTransform* rt = MakeRect("Score", _canvas->sceneObject(), {0.5f, 0.5f}, {10, 10});
    Text::Def td;
    td.text = "12";
    td.fontSize = 40;
    td.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    Text* text = rt->sceneObject()->AddComponent<Text>(td);
    ContentSizeFitter::Def fit;
    fit.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    rt->sceneObject()->AddComponent<ContentSizeFitter>(fit);
    _canvas->UpdateCanvas();
    float shortWidth = rt->rect().width;
    EXPECT_GT(shortWidth, 20);
    EXPECT_NEAR(rt->rect().height, text->preferredHeight(), 1e-3f);
    EXPECT_GT(rt->rect().height, 40);
    text->SetText("1,234,567");
    _canvas->UpdateCanvas();
    EXPECT_GT(rt->rect().width, shortWidth * 3);
}

}  // namespace
