/*
 * Creates the objects that screens are put together from: a helper makes a rectangle under the
 * given parent, adds the graphic or control to it and returns the result. Rect and Fill lie
 * beneath the others, and the larger controls are composed from the smaller pieces. No state is
 * kept between calls; everything lives in the scene objects. Icons, labels and other decoration
 * refuse raycasts, so a press lands on the control's own background image. Icon, label and ripple
 * sizes are worked out once from the size at creation, so a button resized later keeps the old
 * ones.
 */
#include "scenes/screens/ScreenKit.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/kit/animation/UIButtonAndroidNativeAnimation.h"
#include "game/kit/animation/UIButtonSpecialPlayGameAnimation.h"

namespace floe {

namespace {

// Nine-slice borders of the UI art, in its own pixels (left, bottom, right, top).
constexpr engine::Image::Border kPanelBorder{64, 76, 64, 64};
// The bottom border is 12 deeper than the top one, and half of that is the 6 of kFaceLift. New
// button art with other borders needs both looked at.
constexpr engine::Image::Border kButtonBorder{56, 62, 56, 50};
constexpr engine::Image::Border kSliderBorder{26, 24, 26, 24};
// Labels and icons sit on the button's face, above its lip.
constexpr float kFaceLift = 6;
// TextButton's icons have this fixed size; RoundButton scales its icon with the button instead.
constexpr float kIconSize = 72;
constexpr float kIconGap = 18;
// The ripple ring at full size: twice the button's longer side, so it covers the face from any press.
constexpr float kRippleReach = 2;
constexpr float kRippleSeconds = 0.5f;

// Without a default label a compiler can warn when a new look has no case here. The last return
// covers a value outside the enum.
const char* ButtonArt(ScreenKit::ButtonLook look) {
    switch (look) {
        case ScreenKit::ButtonLook::Primary:
            return "ui/button_primary.svg";
        case ScreenKit::ButtonLook::Secondary:
            return "ui/button_secondary.svg";
        case ScreenKit::ButtonLook::Danger:
            return "ui/button_danger.svg";
    }
    return "ui/button_primary.svg";
}

// Adds the image to an object that already exists. It leaves raycastTarget at the Def's default,
// so panels and buttons take presses; the slider's parts switch it off afterwards.
engine::Image* Sliced(engine::SceneObject* o, const std::string& art, engine::Image::Border border,
                      engine::Color color) {
    engine::Image::Def def;
    def.sprite = engine::Sprite::Load(art);
    def.type = engine::Image::Type::Sliced;
    def.border = border;
    def.color = color;
    return o->AddComponent<engine::Image>(def);
}

}  // namespace

engine::SceneObject* ScreenKit::Screen(const std::string& name, engine::SceneObject* canvas,
                                       const UIAnimator::Def& animator) {
    engine::SceneObject* o = Fill(name, canvas)->sceneObject();
    o->AddComponent<UIAnimator>(animator);
    return o;
}

engine::RectTransform* ScreenKit::Rect(const std::string& name, engine::SceneObject* parent,
                                       const Placement& placement) {
    engine::RectTransform* rt = engine::SceneObject::CreateWithRect(name, parent)->rectTransform();
    Place(*rt, placement);
    return rt;
}

engine::RectTransform* ScreenKit::Fill(const std::string& name, engine::SceneObject* parent) {
    engine::RectTransform* rt = engine::SceneObject::CreateWithRect(name, parent)->rectTransform();
    rt->Stretch();
    return rt;
}

void ScreenKit::Place(engine::RectTransform& rect, const Placement& placement) {
    // Both anchors are the same point, which makes the size delta the rectangle's real size
    // instead of an amount added to the parent's. AddRipple relies on this. The position is the
    // pivot's offset from that point, with y upwards, so a rectangle hung from kTop needs a
    // negative y to move down.
    rect.SetAnchors(placement.anchor, placement.anchor);
    rect.SetPivot(placement.pivot);
    rect.SetSizeDelta(placement.size);
    rect.SetAnchoredPosition(placement.position);
}

engine::Image* ScreenKit::Picture(const std::string& name, engine::SceneObject* parent,
                                  const std::string& art, const Placement& placement, engine::Color color) {
    engine::RectTransform* rt = Rect(name, parent, placement);
    engine::Image::Def def;
    def.sprite = engine::Sprite::Load(art);
    def.color = color;
    // The art keeps its proportions inside the box, whatever the box's shape. Refusing raycasts on
    // the next line keeps an icon from taking the press meant for the button under it.
    def.preserveAspect = true;
    def.raycastTarget = false;
    return rt->sceneObject()->AddComponent<engine::Image>(def);
}

engine::Image* ScreenKit::Panel(const std::string& name, engine::SceneObject* parent,
                                const Placement& placement, engine::Color color) {
    engine::RectTransform* rt = Rect(name, parent, placement);
    // The panel takes taps, so a press on it never reaches what lies behind the dialog.
    return Sliced(rt->sceneObject(), "ui/panel.svg", kPanelBorder, color);
}

engine::Image* ScreenKit::Icon(const std::string& name, engine::SceneObject* parent, const std::string& icon,
                               const Placement& placement, engine::Color color) {
    return Picture(name, parent, "ui/icons/" + icon + ".svg", placement, color);
}

engine::Text* ScreenKit::Label(const std::string& name, engine::SceneObject* parent, const std::string& text,
                               const Placement& placement, const LabelStyle& style) {
    engine::RectTransform* rt = Rect(name, parent, placement);
    engine::Text::Def def;
    def.text = text;
    def.fontSize = style.fontSize;
    def.weight = style.weight;
    def.color = style.color;
    def.alignment = style.alignment;
    def.raycastTarget = false;
    return rt->sceneObject()->AddComponent<engine::Text>(def);
}

engine::Button* ScreenKit::TextButton(const std::string& name, engine::SceneObject* parent, ButtonLook look,
                                      const std::string& label, const std::string& icon,
                                      const Placement& placement, float fontSize) {
    engine::RectTransform* rt = Rect(name, parent, placement);
    engine::SceneObject* o = rt->sceneObject();
    Sliced(o, ButtonArt(look), kButtonBorder, kLight);
    auto* button = o->AddComponent<engine::Button>();
    AddRipple(o, look == ButtonLook::Secondary ? kBlue : kLight);

    // Only the Secondary look differs: dark text, a deep blue icon and a blue ripple, where the
    // other looks use white for all three.
    const engine::Color ink = look == ButtonLook::Secondary ? kDark : kLight;
    const engine::Color iconInk = look == ButtonLook::Secondary ? kBlueLip : kLight;
    LabelStyle style;
    style.fontSize = fontSize;
    style.color = ink;
    // The label is made at the button's full width first, because the text has to exist before it
    // can be measured. Its final size and place are set at the end.
    engine::Text* text =
        Label(name + " Label", o, label, {kCenter, kCenter, {placement.size.x, fontSize * 1.4f}}, style);
    // Overflow keeps the label on one line even when it is wider than its box.
    text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    // Icon and label are centred on the face as one group.
    const float textWidth = label.empty() ? 0 : text->preferredWidth();
    // With an icon and a text 200 wide the group is 72 + 18 + 200 = 290, so it starts at -145: the
    // icon's centre lands at -109 and the text's at 45. With no label the gap is dropped too, and
    // the icon sits in the middle.
    const float groupWidth =
        icon.empty() ? textWidth : kIconSize + (label.empty() ? 0 : kIconGap + textWidth);
    const float left = -groupWidth / 2;
    if (!icon.empty())
        Icon(name + " Icon", o, icon,
             {kCenter, kCenter, {kIconSize, kIconSize}, {left + kIconSize / 2, kFaceLift}}, iconInk);
    const float textCentre = icon.empty() ? 0 : left + kIconSize + kIconGap + textWidth / 2;
    // The box shrinks to the measured text with 8 units to spare. Its height is 1.4 times the font
    // size, for instance 84 for a size of 60.
    text->rectTransform()->SetSizeDelta({std::max(textWidth + 8, 1.0f), fontSize * 1.4f});
    text->rectTransform()->SetAnchoredPosition({textCentre, kFaceLift});
    return button;
}

engine::Button* ScreenKit::RoundButton(const std::string& name, engine::SceneObject* parent,
                                       const std::string& icon, const Placement& placement) {
    engine::RectTransform* rt = Rect(name, parent, placement);
    engine::SceneObject* o = rt->sceneObject();
    engine::Image::Def def;
    def.sprite = engine::Sprite::Load("ui/button_round.svg");
    o->AddComponent<engine::Image>(def);
    auto* button = o->AddComponent<engine::Button>();
    AddRipple(o, kLight);
    // The icon takes half the width: a button of 180 gets one of 90, lifted by 180 * 6 / 160 =
    // 6.75. The options screen finds this child by the name given below, so the " Icon" suffix
    // can't change on its own.
    const float iconSize = placement.size.x * 0.5f;
    // The round face's centre is 6 of its 160 px above the middle.
    Icon(name + " Icon", o, icon, {kCenter, kCenter, {iconSize, iconSize}, {0, placement.size.y * 6 / 160}});
    return button;
}

void ScreenKit::AddRipple(engine::SceneObject* button, engine::Color color) {
    // This is the button's real size only if it was placed at a single anchor point, as Rect does.
    // A stretched button would report its margins and get a ring of the wrong size. For 560 x 170
    // the ring is a square of 1120.
    const engine::Vector2 size = button->rectTransform()->sizeDelta();
    const float reach = std::max(size.x, size.y) * kRippleReach;
    // Drawn over the button's face and under its label and icon.
    engine::RectTransform* ring =
        Rect(button->name() + " Ripple", button, {kCenter, kCenter, {reach, reach}});
    ring->sceneObject()->SetAsFirstSibling();
    // At rest the ring has no scale and, from the colour below, no alpha, so nothing shows until
    // the animation changes it.
    ring->SetLocalScale({0, 0, 1});
    engine::Image::Def look;
    look.sprite = engine::Sprite::Load("ui/touch_ripple.svg");
    look.color = engine::Color{color.r, color.g, color.b, 0};
    look.raycastTarget = false;
    auto* circle = ring->sceneObject()->AddComponent<engine::Image>(look);
    // The ring is larger than the button and would spill over its neighbours without this mask.
    // The mask clips all the button's children, so a label wider than the button is cut at its
    // edge as well.
    button->AddComponent<engine::RectMask2D>();
    UIButtonAndroidNativeAnimation::Def ripple;
    ripple.pressedColor = engine::Color{color.r, color.g, color.b, 0};
    ripple.circleImage = circle;
    ripple.animationDuration = kRippleSeconds;
    button->AddComponent<UIButtonAndroidNativeAnimation>(ripple);
}

void ScreenKit::AddBreathing(engine::SceneObject* button) {
    UIButtonSpecialPlayGameAnimation::Def breathing;
    // Both flags are set, so the motion is asked for at the first start and again when the button
    // is enabled after being hidden.
    breathing.animateOnStart = true;
    breathing.animateOnEnable = true;
    button->AddComponent<UIButtonSpecialPlayGameAnimation>(breathing);
}

engine::Toggle* ScreenKit::Switch(const std::string& name, engine::SceneObject* parent,
                                  const Placement& placement, bool isOn) {
    engine::RectTransform* rt = Rect(name, parent, placement);
    engine::SceneObject* o = rt->sceneObject();
    engine::Image::Def off;
    off.sprite = engine::Sprite::Load("ui/toggle_off.svg");
    off.preserveAspect = true;
    o->AddComponent<engine::Image>(off);
    engine::Image::Def on;
    on.sprite = engine::Sprite::Load("ui/toggle_on.svg");
    on.preserveAspect = true;
    // Only the off picture underneath takes presses. It stays in place in both states, and the on
    // picture, drawn over it in the same box, is the graphic handed to the toggle.
    on.raycastTarget = false;
    engine::RectTransform* mark = Fill(name + " On", o);
    auto* onImage = mark->sceneObject()->AddComponent<engine::Image>(on);
    engine::Toggle::Def def;
    def.isOn = isOn;
    def.graphic = onImage;
    return o->AddComponent<engine::Toggle>(def);
}

engine::Slider* ScreenKit::VolumeSlider(const std::string& name, engine::SceneObject* parent,
                                        const Placement& placement, float value) {
    engine::RectTransform* rt = Rect(name, parent, placement);
    engine::SceneObject* o = rt->sceneObject();
    // An invisible plate over the whole control, so a press anywhere along it moves the knob.
    engine::Image::Def plate;
    plate.color = engine::Color::Clear();
    o->AddComponent<engine::Image>(plate);

    // Equal to the top and bottom slices of kSliderBorder together, 24 + 24, so the groove's art
    // has no middle strip to stretch in height.
    const float grooveHeight = 48;
    const float knob = 88;  // the snowball knob; the control itself is taller, for a thumb
    engine::RectTransform* track =
        Rect(name + " Track", o, {kCenter, kCenter, {placement.size.x, grooveHeight}});
    // The track now follows the control's width. Its size delta must be reset after this: the
    // width Rect gave it would be added to the parent's, making 800 on a slider of 400.
    track->SetAnchors({0, 0.5f}, {1, 0.5f});
    track->SetSizeDelta({0, grooveHeight});
    Sliced(track->sceneObject(), "ui/slider_track.svg", kSliderBorder, kLight)->SetRaycastTarget(false);

    engine::RectTransform* fill = Fill(name + " Fill", track->sceneObject());
    engine::Image* fillImage = Sliced(fill->sceneObject(), "ui/slider_fill.svg", kSliderBorder, kLight);
    // A Filled image draws only part of itself, so the blue can grow while its rectangle stays as
    // wide as the groove.
    fillImage->SetType(engine::Image::Type::Filled);
    fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fillImage->SetRaycastTarget(false);

    // The knob's centre travels between the groove's rounded ends.
    engine::RectTransform* area = Fill(name + " Handle Area", o);
    // Half a knob is taken off each end. On a slider of 400 the knob's centre moves from 44 to
    // 356, so the knob stays inside the control at both extremes.
    area->SetOffsets({knob / 2, 0}, {-knob / 2, 0});
    engine::RectTransform* handle =
        Rect(name + " Handle", area->sceneObject(), {kCenter, kCenter, {knob, 0}});
    engine::Image::Def knobDef;
    knobDef.sprite = engine::Sprite::Load("ui/slider_handle.svg");
    knobDef.preserveAspect = true;
    knobDef.raycastTarget = false;
    handle->sceneObject()->AddComponent<engine::Image>(knobDef);

    // The slider is added last because it takes the fill and the handle made above. Its range is
    // left at the Def's defaults, and `value` is passed on without being clamped here.
    engine::Slider::Def def;
    def.fillRect = fill;
    def.handleRect = handle;
    def.value = value;
    return o->AddComponent<engine::Slider>(def);
}

}  // namespace floe
