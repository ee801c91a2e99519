/*
 * Builds small canvases in code, draws them into SDL surfaces and checks what comes out: pixel
 * colours, raster counts, label render counts and text measurements. A drawing test opens a view
 * of known size, makes a canvas, hangs pictures or labels under it, runs a frame with Tick and
 * then reads the surface that Draw returns. Pixel coordinates count from the view's bottom-left,
 * so expected positions follow directly from anchors and sizes. Where a test draws twice, it
 * changes one thing in between and compares surfaces or counters, so objects left over from an
 * earlier draw would spoil the later one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/UiRenderFixture.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Sprite;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;
using floe::test::SurfaceGuard;

// Adds two builders to the render fixture, so that a test states only the rectangle and the
// component settings that matter to it.
class CanvasRenderTest : public floe::test::UiRenderFixture {
  protected:
    // The definition goes in when the component is added, so sprite, fill and border are already
    // set before the first frame. The position is that of the picture's centre relative to the
    // anchor point in its parent.
    Image* Picture(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 size, Vector2 pos,
                   Image::Def def) {
        RectTransform* rt = MakeRect(name, parent, anchor, size, pos);
        return rt->sceneObject()->AddComponent<Image>(def);
    }
    Text* Label(const std::string& name, SceneObject* parent, Vector2 size, Text::Def def) {
        RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, size);
        // Anchors on opposite corners with zero offsets make the label cover its parent exactly.
        // The parent's rectangle therefore decides where the text wraps and aligns, and a test
        // that needs a narrow label must put it in a narrow box.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetOffsets({0, 0}, {0, 0});
        return rt->sceneObject()->AddComponent<Text>(def);
    }
};

// A small screen of the game's kind, drawn by the software renderer at half the reference resolution:
// a rounded panel and a rounded button stretched by nine-slicing, a bold label, a bar, a gauge and a
// clock filled part way, rich text, and a list clipped by its viewport.
TEST_F(CanvasRenderTest, SmallCanvasMatchesItsReference) {
    // Both view sides are half the 540 x 960 reference, so the scale factor is 0.5 whatever the
    // match weight. The sizes below are canvas units: the 460 x 820 panel covers 230 x 410 pixels.
    OpenView(270, 480);
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->SetUIScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({540, 960});
    scaler->SetMatchWidthOrHeight(0.5f);
    SceneObject* root = canvas->sceneObject();

    Image::Def water;
    water.color = Color::FromRgb(0x1B4F7A);
    Image* bg = Picture("Background", root, {0.5f, 0.5f}, {0, 0}, {0, 0}, water);
    // The background was made with no size of its own; stretching ties it to the canvas rectangle,
    // so it covers the view at any scale.
    bg->rectTransform()->Stretch();

    Image::Def panelDef;
    panelDef.sprite = Sprite::Load(Art("rounded_panel.svg"));
    panelDef.type = Image::Type::Sliced;
    panelDef.border = {24, 24, 24, 24};
    Image* panel = Picture("Panel", root, {0.5f, 0.5f}, {460, 820}, {0, 0}, panelDef);

    Image::Def buttonDef;
    buttonDef.sprite = Sprite::Load(Art("rounded_button.svg"));
    buttonDef.type = Image::Type::Sliced;
    buttonDef.border = {26, 26, 26, 26};
    // Anchored to the middle of the panel's bottom edge with its centre 100 units up. The panel's
    // bottom is at 480 - 410 = 70 units, so the button's centre is at 170 units, or 85 pixels
    // above the view's bottom.
    Image* button = Picture("Play", panel->sceneObject(), {0.5f, 0}, {300, 110}, {0, 100}, buttonDef);
    button->sceneObject()->AddComponent<engine::Button>();
    Text::Def playText;
    playText.text = "Play";
    playText.fontSize = 52;
    playText.bold = true;
    playText.color = Color::White();
    playText.alignment = TextAnchor::MiddleCenter;
    Label("Label", button->sceneObject(), {300, 110}, playText);

    Image::Def track;
    track.color = Color::FromRgb(0xCFE8F7);
    // Track and bar share one rectangle, and the bar is added later to lie on top. Filled to 0.65
    // of 360 units it covers 234, leaving the track to show in the remaining 126.
    Picture("Track", panel->sceneObject(), {0.5f, 1}, {360, 40}, {0, -80}, track);
    Image::Def bar;
    bar.color = Color::FromRgb(0xFFC857);
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.65f;
    Picture("Bar", panel->sceneObject(), {0.5f, 1}, {360, 40}, {0, -80}, bar);

    // Copied from the bar to inherit the filled type; method, amount and colour are then replaced.
    // A vertical fill of 0.4 on 160 units is 64 units high, 32 pixels in this view.
    Image::Def gauge = bar;
    gauge.color = Color::FromRgb(0x6DBEE5);
    gauge.fillMethod = Image::FillMethod::Vertical;
    gauge.fillAmount = 0.4f;
    Picture("Gauge", panel->sceneObject(), {0.5f, 1}, {60, 160}, {-130, -220}, gauge);

    Image::Def clock;
    clock.sprite = Sprite::Load(Art("heart_disc.svg"));
    clock.type = Image::Type::Filled;
    clock.fillMethod = Image::FillMethod::Radial360;
    clock.fillOrigin = Image::kOrigin360Top;
    clock.fillAmount = 0.7f;
    Picture("Clock", panel->sceneObject(), {0.5f, 1}, {160, 160}, {40, -220}, clock);

    Text::Def rich;
    // Covers nested tags, a size that differs from the label's own 40, a line break inside the
    // string and a bare ampersand within a coloured run.
    rich.text = "Score <#F2A541FF><b>1,234</b></color>\n<size=26>fish <#E5484DFF>&</color> hearts</size>";
    rich.fontSize = 40;
    rich.alignment = TextAnchor::UpperCenter;
    RectTransform* richRect = MakeRect("Rich", panel->sceneObject(), {0.5f, 1}, {400, 120}, {0, -380});
    richRect->sceneObject()->AddComponent<Text>(rich);

    // A list of rows, the second half of it hidden by the viewport.
    Image::Def viewDef;
    viewDef.color = Color::FromRgb(0xCFE8F7);
    Image* view = Picture("Viewport", panel->sceneObject(), {0.5f, 1}, {360, 110}, {0, -520}, viewDef);
    view->sceneObject()->AddComponent<engine::RectMask2D>();
    for (int i = 0; i < 4; ++i) {
        Image::Def row;
        row.color = i % 2 ? Color::FromRgb(0x9ED0EC) : Color::FromRgb(0x2E77A8);
        // Rows are 40 units high and 45 apart, measured down from the viewport's top. They span 10
        // to 50, 55 to 95, 100 to 140 and 145 to 185, so the 110-unit viewport shows two whole
        // rows, the top 10 units of the third and nothing of the fourth. The partly cut row is
        // what tells clipping from merely skipping hidden children.
        Picture("Row", view->sceneObject(), {0.5f, 1}, {340, 40}, {0, -30.0f - 45 * i}, row);
    }

    Tick();
    SurfaceGuard shot{Draw()};
    // A failed draw ends the test here, before the comparison is given a null surface.
    ASSERT_TRUE(shot.s);
    auto result = floe::test::CompareToReference(shot.s, "ui_small_canvas");
    EXPECT_TRUE(result.match) << result.message;
}

// One fill setting with two sample points, one that must be painted and one that must not.
// Checking both catches a fill that covers everything as well as one that draws nothing.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    // A plain integer, because linear and radial fills take their origins from different sets of
    // constants; it has to be chosen to suit the method.
    int origin;
    bool clockwise;
    float amount;
    Vector2 inside, outside;  // fractions of the picture, from its bottom-left
};

// Only the parameter interface is added, since the fixture already derives from the GoogleTest
// base class; TestWithParam would bring in that base a second time.
class ImageFillTest : public CanvasRenderTest, public ::testing::WithParamInterface<FillCase> {};

// A white 200 x 200 picture on black, filled part way: what is inside the fill shows, the rest does not.
TEST_P(ImageFillTest, FillsFromItsOrigin) {
    const FillCase& c = GetParam();
    OpenView(270, 480);
    Canvas* canvas = MakeCanvas("Canvas");
    Image::Def def;
    def.type = Image::Type::Filled;
    def.fillMethod = c.method;
    def.fillOrigin = c.origin;
    def.fillClockwise = c.clockwise;
    def.fillAmount = c.amount;
    Picture("Fill", canvas->sceneObject(), {0.5f, 0.5f}, {200, 200}, {0, 0}, def);
    Tick();
    SurfaceGuard shot{Draw()};
    auto at = [&](Vector2 f) {
        // The picture is centred in a 270 x 480 view, so its bottom-left is at ((270 - 200) / 2,
        // (480 - 200) / 2) = (35, 140). For FromLeft, the inside point (0.2, 0.5) becomes pixel
        // (75, 240), while the fill of 0.3 ends at x = 95 and the outside point is at x = 115.
        return Pixel(shot.s, 35 + static_cast<int>(f.x * 200), 140 + static_cast<int>(f.y * 200));
    };
    EXPECT_EQ(at(c.inside), 0xFFFFFFu);
    EXPECT_EQ(at(c.outside), 0x000000u);
}

// Sample points stand clear of the fill's edge, so antialiasing cannot change their colour. A
// clockwise quarter from the top covers the upper right, which is why its outside points lie in
// the upper left and lower right. In AlmostFullClock, 0.95 of a turn leaves an 18 degree wedge
// just above the right-hand axis; the point (0.95, 0.55) is about 6 degrees above it as seen from
// the centre, inside that gap.
INSTANTIATE_TEST_SUITE_P(Cases, ImageFillTest,
                         ::testing::Values(FillCase{"FromLeft",
                                                    Image::FillMethod::Horizontal,
                                                    Image::kOriginLeft,
                                                    true,
                                                    0.3f,
                                                    {0.2f, 0.5f},
                                                    {0.4f, 0.5f}},
                                           FillCase{"FromRight",
                                                    Image::FillMethod::Horizontal,
                                                    Image::kOriginRight,
                                                    true,
                                                    0.3f,
                                                    {0.8f, 0.5f},
                                                    {0.6f, 0.5f}},
                                           FillCase{"FromBottom",
                                                    Image::FillMethod::Vertical,
                                                    Image::kOriginBottom,
                                                    true,
                                                    0.5f,
                                                    {0.5f, 0.3f},
                                                    {0.5f, 0.7f}},
                                           FillCase{"FromTop",
                                                    Image::FillMethod::Vertical,
                                                    Image::kOriginTop,
                                                    true,
                                                    0.25f,
                                                    {0.5f, 0.9f},
                                                    {0.5f, 0.6f}},
                                           FillCase{"ClockFromTop",
                                                    Image::FillMethod::Radial360,
                                                    Image::kOrigin360Top,
                                                    true,
                                                    0.25f,
                                                    {0.7f, 0.7f},
                                                    {0.3f, 0.7f}},
                                           FillCase{"ClockFromTopNotBelow",
                                                    Image::FillMethod::Radial360,
                                                    Image::kOrigin360Top,
                                                    true,
                                                    0.25f,
                                                    {0.7f, 0.7f},
                                                    {0.7f, 0.3f}},
                                           FillCase{"AnticlockFromBottom",
                                                    Image::FillMethod::Radial360,
                                                    Image::kOrigin360Bottom,
                                                    false,
                                                    0.25f,
                                                    {0.7f, 0.3f},
                                                    {0.3f, 0.3f}},
                                           FillCase{"HalfFromLeft",
                                                    Image::FillMethod::Radial360,
                                                    Image::kOrigin360Left,
                                                    true,
                                                    0.5f,
                                                    {0.5f, 0.8f},
                                                    {0.5f, 0.2f}},
                                           FillCase{"AlmostFullClock",
                                                    Image::FillMethod::Radial360,
                                                    Image::kOrigin360Right,
                                                    true,
                                                    0.95f,
                                                    {0.2f, 0.8f},
                                                    {0.95f, 0.55f}}),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             // GoogleTest needs these names unique within the suite and made of
                             // letters, digits or underscores, so a new case must follow that too.
                             return std::string(info.param.name);
                         });

// Nine-slicing keeps the outline as thick on a big panel as on a small one; a simple stretch would not.
TEST_F(CanvasRenderTest, SlicedBordersKeepTheirSize) {
    OpenView(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    // Draws one square panel on its own and returns its outline thickness in pixels. The border is
    // set for the simple type as well, so the type is the only difference between the two large
    // panels.
    auto outlineAt = [&](Image::Type type, float size) {
        Image::Def def;
        def.sprite = Sprite::Load(Art("rounded_panel.svg"));
        def.type = type;
        def.border = {24, 24, 24, 24};
        Image* img = Picture("Panel", canvas->sceneObject(), {0.5f, 0.5f}, {size, size}, {0, 0}, def);
        Tick();
        SurfaceGuard shot{Draw()};
        // Dark pixels of the outline along the middle row, from the panel's left edge inwards.
        int left = static_cast<int>(270 - size / 2), dark = 0;
        // Row 480 is the middle of the view and of the panel, away from the rounded corners. The
        // scan begins on the panel's own edge, x = 210 for size 120 and x = 30 for size 480, so
        // the backdrop is not counted. Only the blue channel is compared, with anything under 0x60
        // taken as dark.
        for (int x = left; x < left + 30; ++x)
            if ((Pixel(shot.s, x, 480) & 0xFF) < 0x60) ++dark;
        // The panel has to be gone before the next call, or a smaller one would be drawn together
        // with a larger one and the count would mix both.
        SceneObject::Destroy(img->sceneObject());
        Tick();
        return dark;
    };
    int small = outlineAt(Image::Type::Sliced, 120), big = outlineAt(Image::Type::Sliced, 480);
    // Guards the two checks below: if no outline were found at all, zero would equal zero and also
    // pass as twice zero.
    EXPECT_GE(small, 3);
    EXPECT_NEAR(big, small, 1);
    // A simple stretch scales the outline along with the rest of the picture, so at the large size
    // it must come out at least twice as thick.
    EXPECT_GE(outlineAt(Image::Type::Simple, 480), 2 * small);
}

// A picture kept to its own shape inside a square: a 2:1 arrow fills the middle band only.
TEST_F(CanvasRenderTest, PreserveAspectFitsThePictureInside) {
    OpenView(270, 480);
    Canvas* canvas = MakeCanvas("Canvas");
    Image::Def def;
    def.sprite = Sprite::Load(std::string(FLOE_TEST_DATA_DIR) + "/render/arrow.svg");
    def.preserveAspect = true;
    Picture("Arrow", canvas->sceneObject(), {0.5f, 0.5f}, {200, 200}, {0, 0}, def);
    Tick();
    SurfaceGuard shot{Draw()};
    // Kept 2:1, the arrow fills the band from 190 to 290; its shaft (the middle 40 % of its height) from
    // 220 to 260. Stretched to the square it would reach from 200 to 280.
    EXPECT_EQ(Pixel(shot.s, 135 - 60, 240), 0xFFC857u);
    // Row 270 lies between the two possible shaft edges, 260 when the shape is kept and 280 when
    // it is stretched, so background here proves the picture was not stretched.
    EXPECT_EQ(Pixel(shot.s, 135 - 60, 270), 0x000000u);
    EXPECT_EQ(Pixel(shot.s, 135 + 70, 240), 0xF2A541u) << "the head";
}

// A screen parked off the view while hidden (the way the game hides its panels) costs no raster: only a
// picture with some part on the view is rasterised, one reaching in by a few pixels included.
TEST_F(CanvasRenderTest, OnlyPicturesReachingTheViewAreRasterised) {
    struct Place {
        const char* where;
        Vector2 position;  // of a 100 x 100 picture's centre from the middle of the 270 x 480 view
        bool rasterised;
    };
    // Offsets are worked out for a half size of 50. A centre at -285 puts the top edge at -235, 5
    // pixels above the view's bottom at -240; a centre at -295 puts it at -245, 5 pixels short of
    // the view.
    const Place kPlaces[] = {
        {"in the middle", {0, 0}, true},
        {"reaching up into the view by 5 px", {0, -240 - 45}, true},
        {"just below the view", {0, -240 - 55}, false},
        {"a screen's height below", {0, -1000}, false},
        {"right of the view", {135 + 60, 0}, false},
    };
    OpenView(270, 480);
    Canvas* canvas = MakeCanvas("Canvas");
    Image::Def def;
    def.sprite = Sprite::Load(Art("heart_disc.svg"));
    Image* picture = Picture("Heart", canvas->sceneObject(), {0.5f, 0.5f}, {100, 100}, {0, 0}, def);
    // Must stay a reference: the place's index is found by subtracting the array's start from its
    // address, which would be meaningless for a copy.
    for (const Place& p : kPlaces) {
        // A size a raster bucket (a factor of 1.25) further each time, so that no earlier raster serves.
        const float side = 100 * std::pow(1.3f, static_cast<float>(&p - kPlaces));
        picture->rectTransform()->SetSizeDelta({side, side});
        // A larger picture would reach further into the view, so its centre moves outwards by half
        // the growth to keep the near edge in place. In the second case the side is 130 and the
        // centre moves from -285 to -300, and the top edge is still at -300 + 65 = -235.
        const float grow = (side - 100) / 2;
        picture->rectTransform()->SetAnchoredPosition(
            {p.position.x + (p.position.x > 0 ? grow : 0), p.position.y + (p.position.y < 0 ? -grow : 0)});
        // Read after the resize but before the frame, so a raster made during either Tick or Draw
        // is counted for this place.
        const size_t before = _renderer->device().rasterisations();
        Tick();
        SurfaceGuard shot{Draw()};
        EXPECT_EQ(_renderer->device().rasterisations() > before, p.rasterised) << p.where;
    }
}

// A focused field blinks its caret just after the text it holds.
TEST_F(CanvasRenderTest, FocusedFieldShowsABlinkingCaret) {
    OpenView(270, 480);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* box = MakeRect("Field", canvas->sceneObject(), {0.5f, 0.5f}, {200, 50});
    Text::Def look;
    look.fontSize = 30;
    look.color = Color::White();
    Text* text = Label("Text", box->sceneObject(), {200, 50}, look);
    engine::InputField::Def def;
    def.textComponent = text;
    def.text = "12";
    def.caretColor = Color::FromRgb(0xE5484D);
    def.caretWidth = 3;
    auto* field = box->sceneObject()->AddComponent<engine::InputField>(def);
    Tick();
    // Counts columns holding at least one pixel of the exact caret colour, leaving each column at
    // its first hit. The text is white, so it cannot be mistaken for the caret, and rows 200 to
    // 279 take in the whole field, which spans 215 to 265.
    auto caretColumns = [&](SDL_Surface* s) {
        int n = 0;
        for (int x = 0; x < s->w; ++x)
            for (int y = 200; y < 280; ++y)
                if (Pixel(s, x, y) == 0xE5484Du) {
                    ++n;
                    break;
                }
        return n;
    };
    SurfaceGuard unfocused{Draw()};
    EXPECT_EQ(caretColumns(unfocused.s), 0);
    // Drawn straight after activation with no frame between, so the caret has to be visible from
    // the very start of its blink.
    field->ActivateInputField();
    SurfaceGuard on{Draw()};
    // The caret is 3 units wide; one column is allowed for an edge that falls between pixels and
    // is blended.
    EXPECT_GE(caretColumns(on.s), 2);
    // Where the caret stands: right of the text's last ink, inside the field.
    float caretX = text->CaretRect(2).x;
    // Measured from the centre of the 200-unit field, whose left edge is at -100. The caret after
    // both digits must be more than 20 units in, past the text, yet still in the left half.
    EXPECT_GT(caretX, -100 + 20);
    EXPECT_LT(caretX, 0);
    RunFor(0.7f);  // the second half of a blink
    SurfaceGuard off{Draw()};
    EXPECT_EQ(caretColumns(off.s), 0);
}

// Labels render at the screen's own scale (sharp on high-DPI screens) into a cached picture that is made
// again only when something that changes the glyphs changes.
TEST_F(CanvasRenderTest, LabelsRenderAtScreenScaleAndCacheTheirPicture) {
    OpenView(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    Text::Def def;
    def.text = "Fish 12";
    def.fontSize = 30;
    Text* text =
        Label("Label", MakeRect("Box", canvas->sceneObject(), {0.5f, 0.5f}, {300, 80})->sceneObject(),
              {300, 80}, def);
    Tick();
    SurfaceGuard first{Draw()};
    Vector2 atOne = text->renderedSize();
    // Makes sure a real line of 30-unit text was rendered; the doubled size checked at the end
    // would mean little against an empty picture.
    ASSERT_GT(atOne.y, 25);
    EXPECT_EQ(text->renderCount(), 1);
    // This draw changes nothing, and the next follows a fade and a tint. The count is read after
    // both, so a needless render in either one would show.
    SurfaceGuard again{Draw()};
    text->SetAlpha(0.5f);
    text->SetTint({0.8f, 0.8f, 0.8f, 1});
    SurfaceGuard faded{Draw()};
    EXPECT_EQ(text->renderCount(), 1) << "fades and tints reuse the picture";

    text->SetText("Fish 13");
    SurfaceGuard changed{Draw()};
    EXPECT_EQ(text->renderCount(), 2);
    // Unlike the tint and the alpha above, the text's own colour is part of the cached picture, so
    // changing it costs a new render.
    text->SetColor(Color::FromRgb(0xE5484D, 0.5f));
    SurfaceGuard recoloured{Draw()};
    EXPECT_EQ(text->renderCount(), 3);

    // Doubling the canvas scale doubles the pixels each glyph needs, so the cached picture no
    // longer serves. The tolerances below leave room for glyph metrics rounding differently at the
    // two sizes.
    canvas->GetComponent<CanvasScaler>()->SetScaleFactor(2);
    SurfaceGuard doubled{Draw()};
    EXPECT_EQ(text->renderCount(), 4);
    EXPECT_NEAR(text->renderedSize().y, 2 * atOne.y, 3) << "glyphs made at twice the pixels, not stretched";
    EXPECT_NEAR(text->renderedSize().x, 2 * atOne.x, 4);
}

// A label keeps its texture while its new picture fits in it (a counter gaining or losing a digit): what
// shows must be the new picture, pixel for pixel what a label made with the final text and colour shows,
// upright or turned.
TEST_F(CanvasRenderTest, ALabelRedrawnIntoItsTextureShowsItsNewPicture) {
    struct Case {
        const char* what;
        const char* text;
        const char* finalText;
        Color finalColor;
        float turn;  // degrees
    };
    // Together these cover an unchanged picture size, one that grows and one that shrinks within
    // an existing texture. The half turn is there because a picture smaller than its texture must
    // also be placed correctly when rotated.
    const Case cases[] = {
        {"a new colour", "Fish 12", "Fish 12", Color::FromRgb(0xE5484D), 0},
        {"the same letters the other way round", "1221", "2112", Color::White(), 0},
        {"a digit more", "Fish 9", "Fish 10", Color::White(), 0},
        {"digits fewer", "Fish 1000", "Fish 1", Color::White(), 0},
        {"turned, a digit more", "Fish 9", "Fish 10", Color::White(), 180},
        {"turned, digits fewer", "Fish 1000", "Fish 1", Color::White(), 180},
    };
    OpenView(360, 640);
    auto sameSurfaces = [](SDL_Surface* a, SDL_Surface* b) {
        // Sizes are compared first, because the loops below use the first surface's bounds to read
        // both.
        if (a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                if (Pixel(a, x, y) != Pixel(b, x, y)) return false;
        return true;
    };
    // The width of what differs from the plain background.
    auto inkWidth = [](SDL_Surface* s) {
        // A surface without ink keeps these start values and yields a negative width, -360 in this
        // view, so a blank label fails the width check rather than passing as narrow.
        int left = s->w, right = -1;
        // The corner serves as background because the text is centred, far from the view's edges.
        const uint32_t background = Pixel(s, 0, 0);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (Pixel(s, x, y) != background) left = std::min(left, x), right = std::max(right, x);
        return right - left + 1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text::Def def;
        def.text = c.text;
        def.fontSize = 40;
        def.alignment = TextAnchor::MiddleCenter;
        // Reads the definition by reference when called, so the second call picks up the final
        // text and colour stored in it just before. Each label gets its own canvas, which lets the
        // whole tree be destroyed through it.
        auto make = [&](const char* name) {
            Canvas* canvas = MakeCanvas("Canvas");
            Text* label = Label(name, canvas->sceneObject(), {300, 80}, def);
            label->rectTransform()->SetLocalEulerAngles({0, 0, c.turn});
            Tick();
            return label;
        };
        Text* changed = make("Changed");
        SurfaceGuard before{Draw()};
        changed->SetText(c.finalText);
        changed->SetColor(c.finalColor);
        SurfaceGuard after{Draw()};
        // Text and colour are both set before a single draw, so they must be merged into one new
        // render on top of the first.
        EXPECT_EQ(changed->renderCount(), 2);
        const Vector2 picture = changed->renderedSize();
        // The old label must be off the screen before the fresh one is drawn in the same place.
        // The flush carries out the destruction now, and the picture size was copied beforehand
        // because the label is gone afterwards.
        SceneObject::Destroy(changed->canvas()->sceneObject());
        _engine->FlushDestroyed();

        def.text = c.finalText;
        def.color = c.finalColor;
        Text* fresh = make("Fresh");
        SurfaceGuard expected{Draw()};
        EXPECT_FALSE(sameSurfaces(before.s, after.s)) << "the change shows";
        EXPECT_TRUE(sameSurfaces(after.s, expected.s));
        EXPECT_EQ(fresh->renderedSize(), picture);
        // If leftovers of a longer text stayed in the texture, the ink would be wider than the new
        // picture. A half turn keeps widths horizontal, so the same check holds for the turned
        // cases.
        EXPECT_NEAR(inkWidth(after.s), picture.x, picture.x * 0.25f) << "the picture, not its texture's room";
        SceneObject::Destroy(fresh->canvas()->sceneObject());
        _engine->FlushDestroyed();
    }
}

// Text that does not fit its rectangle: cut to whole lines with Truncate, wrapped or not as set.
TEST_F(CanvasRenderTest, OverflowSettings) {
    Canvas* canvas = MakeCanvas("Canvas");
    Text::Def def;
    def.text = "one two three four five six seven eight nine ten";
    def.fontSize = 30;
    Text* text =
        Label("Label", MakeRect("Box", canvas->sceneObject(), {0.5f, 0.5f}, {160, 80})->sceneObject(),
              {160, 80}, def);
    // Nothing is drawn here; the preferred sizes come from laying the text out in its 160-unit
    // box.
    float wrapped = text->preferredHeight();
    EXPECT_GT(wrapped, 80) << "several lines at 160 units";
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    // 45 is one and a half times the font size: room for one line with its spacing, but not for
    // two.
    EXPECT_LT(text->preferredHeight(), 45) << "one line";
    // An unwrapped line is measured at its full length, well beyond the 160 units of its box.
    EXPECT_GT(text->preferredWidth(), 400);
}

// A world canvas sits among the sprites: drawn through the camera at its world place, hit through the
// camera, and sorted with the sprites by layer and order.
TEST_F(CanvasRenderTest, WorldCanvasDrawsAndTakesPointersThroughTheCamera) {
    OpenView(540, 960);
    auto* camObject = SceneObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    engine::Camera::Def camDef;
    camDef.orthographicSize = 4.8f;  // 100 pixels per unit
    camDef.backgroundColor = Color::Black();
    camObject->AddComponent<engine::Camera>(camDef);

    SceneObject* popup = SceneObject::CreateWithRect("Popup");
    // A world canvas is sized in world units, so this one covers 100 x 100 pixels. With the view's
    // centre at (270, 480), its position (1, 2) puts it at x 320 to 420 and y 630 to 730.
    popup->rectTransform()->SetSizeDelta({1, 1});
    popup->transform().SetPosition({1, 2, 0});
    engine::Canvas::Def worldDef;
    worldDef.renderMode = Canvas::RenderMode::WorldSpace;
    worldDef.sortingOrder = 5;
    popup->AddComponent<Canvas>(worldDef);
    Image::Def red;
    red.color = Color::FromRgb(0xE5484D);
    Image* img = Picture("Bar", popup, {0.5f, 0.5f}, {1, 1}, {0, 0}, red);
    int clicks = 0;
    img->sceneObject()->AddComponent<engine::Button>()->onClick().AddListener([&] { ++clicks; });

    // A sprite over the popup's right half, first below it in order, then above.
    engine::SpriteRenderer::Def sd;
    sd.sprite = Sprite::Load(std::string(FLOE_TEST_DATA_DIR) + "/render/blue_disc.svg");
    sd.sortingOrder = 0;
    SceneObject* disc = SceneObject::Create("Disc");
    disc->transform().SetPosition({1.4f, 2, 0});
    disc->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* sprite = disc->AddComponent<engine::SpriteRenderer>(sd);

    // The event system has to be running before the simulated clicks further down can reach the
    // button.
    StartEvents();
    Tick();
    SurfaceGuard below{Draw()};
    // Three points on one row: x = 370 is the popup's centre, 410 is where popup and disc overlap,
    // and 460 is 40 pixels past the popup's right edge, where the backdrop shows.
    EXPECT_EQ(Pixel(below.s, 270 + 100, 480 + 200), 0xE5484Du);
    EXPECT_EQ(Pixel(below.s, 270 + 140, 480 + 200), 0xE5484Du) << "the canvas is drawn over the sprite";
    EXPECT_EQ(Pixel(below.s, 270 + 190, 480 + 200), 0x000000u);
    // Raises the sprite from order 0 to 10, above the canvas at 5. Nothing else changes, so the
    // different colour at the overlap can only come from the sorting.
    sprite->SetSortingOrder(10);
    SurfaceGuard above{Draw()};
    EXPECT_NE(Pixel(above.s, 270 + 140, 480 + 200), 0xE5484Du);

    // (350, 700) is inside the popup's pixel rectangle, so the click counts. The second one at
    // (470, 680) is 50 pixels to the right of it, and the counter must stay at 1.
    Click(270 + 80, 480 + 220);
    EXPECT_EQ(clicks, 1);
    Click(270 + 200, 480 + 200);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
