#include "scenes/screens/GameHudBuilder.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/UIViewScore.h"
#include "scenes/JoystickBuilder.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

constexpr float kMargin = 40;
constexpr float kPauseSize = 150;
constexpr float kHeartSize = 96, kHeartStep = 108;
constexpr float kSlotSize = 80, kSlotStep = 92;
constexpr float kRowLeft = kMargin + kPauseSize + 24;
// Between the banner's top and the lowest thumb control, so a thumb on a control stays off the banner.
constexpr float kBannerGap = 40;

engine::Button* ImageButton(const std::string& name, engine::SceneObject* parent, const std::string& art,
                            const ScreenKit::Placement& placement) {
    engine::RectTransform* rt = ScreenKit::Rect(name, parent, placement);
    engine::Image::Def look;
    look.sprite = engine::Sprite::Load(art);
    look.preserveAspect = true;
    rt->sceneObject()->AddComponent<engine::Image>(look);
    auto* button = rt->sceneObject()->AddComponent<engine::Button>();
    ScreenKit::AddRipple(rt->sceneObject(), ScreenKit::kLight);
    return button;
}

}  // namespace

engine::SceneObject* GameHudBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                                           const ScreensDef& def, ScreensReferences& refs) {
    using K = ScreenKit;
    engine::SceneObject* screen = K::Screen("Game Screen", canvas, animator);
    engine::SceneObject* panel = K::Fill("Game Panel", screen)->sceneObject();
    UIController* ui = refs.controller;

    refs.pauseButton =
        K::RoundButton("Pause Button", panel, "pause",
                       {K::kTopLeft, K::kTopLeft, {kPauseSize, kPauseSize}, {kMargin, -kMargin}});
    refs.pauseButton->onClick().AddListener([ui] { ui->DisplayUIPause(); });

    // Hearts: the empty heart stays, the full one on top of it comes and goes.
    for (int i = 0; i < def.heartCount; ++i) {
        const std::string n = std::to_string(i + 1);
        engine::Image* slot = K::Picture(
            "Heart Slot " + n, panel, "ui/hud_heart_empty.svg",
            {K::kTopLeft, K::kTopLeft, {kHeartSize, kHeartSize}, {kRowLeft + i * kHeartStep, -kMargin - 4}});
        engine::Image* heart = K::Picture("Heart " + n, slot->sceneObject(), "ui/hud_heart.svg",
                                          {K::kCenter, K::kCenter, {kHeartSize, kHeartSize}});
        refs.heartImages.push_back(heart);
        refs.heartPunchTargets.push_back(heart->sceneObject());
    }
    // Snowball slots: the slot is tinted blue with ammo (red when empty); the snowball shows when filled.
    for (int i = 0; i < def.ammoSlotCount; ++i) {
        const std::string n = std::to_string(i + 1);
        engine::Image* slot = K::Picture("Ammo Slot " + n, panel, "ui/hud_snowball_slot.svg",
                                         {K::kTopLeft,
                                          K::kTopLeft,
                                          {kSlotSize, kSlotSize},
                                          {kRowLeft + i * kSlotStep, -kMargin - 4 - kHeartSize - 18}},
                                         K::kBlue);
        engine::Image* ball = K::Picture("Ammo " + n, slot->sceneObject(), "ui/hud_snowball.svg",
                                         {K::kCenter, K::kCenter, {kSlotSize, kSlotSize}});
        refs.ammoImages.push_back(ball);
        refs.ammoPunchTargets.push_back(slot->sceneObject());
    }

    // The score, in a dark capsule under the coin counter: the lowest part of the top row.
    constexpr float kScoreTop = kMargin + 96 + 18, kScoreHeight = 132;
    refs.hudTopRowBottom = kScoreTop + kScoreHeight;
    engine::Image* capsule = K::Panel(
        "Score Badge", panel, {K::kTopRight, K::kTopRight, {300, kScoreHeight}, {-kMargin, -kScoreTop}},
        engine::Color{0.12f, 0.14f, 0.16f, 0.55f});
    capsule->SetRaycastTarget(false);
    K::LabelStyle caption;
    caption.fontSize = 30;
    caption.color = K::kShade;
    K::Label("Score Caption", capsule->sceneObject(), "SCORE", {K::kTop, K::kTop, {260, 40}, {0, -12}},
             caption);
    K::LabelStyle number;
    number.fontSize = 68;
    number.color = K::kLight;
    engine::Text* scoreText = K::Label("Score Text", capsule->sceneObject(), "0",
                                       {K::kBottom, K::kBottom, {280, 84}, {0, 14}}, number);
    refs.scoreView = capsule->sceneObject()->AddComponent<UIViewScore>(UIViewScore::Def{scoreText});

    // Left thumb: the joystick's area. Right thumb: throw, and slide beside it. All of them sit above
    // the banner; the joystick's base starts 70 units into its area (JoystickBuilderDef::margin).
    const float bottom = def.hudBannerHeight + kBannerGap;
    constexpr float kJoystickAreaSize = 460;
    refs.joystickArea = K::Rect(
        "Joystick Area", panel,
        {K::kBottomLeft, K::kBottomLeft, {kJoystickAreaSize, kJoystickAreaSize}, {kMargin, bottom - 70}});
    refs.throwButton = ImageButton("Throw Button", panel, "ui/throw_button.svg",
                                   {K::kBottomRight, K::kBottomRight, {250, 250}, {-56, bottom + 40}});
    refs.slideButton = ImageButton("Slide Button", panel, "ui/slide_button.svg",
                                   {K::kBottomRight, K::kBottomRight, {190, 190}, {-330, bottom}});
    // The joystick's area is the tallest of the thumb controls.
    refs.hudThumbControlsTop = bottom - 70 + kJoystickAreaSize;
    engine::RectTransform* cooldown = K::Fill("Slide Cooldown", refs.slideButton->sceneObject());
    engine::Image::Def fill;
    fill.sprite = engine::Sprite::Load("ui/slide_cooldown.svg");
    // Shown first by the first slide, in the middle of a run: parsed now, not in that frame.
    fill.sprite->Prepare();
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Radial360;
    fill.fillOrigin = engine::Image::kOrigin360Top;
    fill.fillClockwise = true;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    refs.slideCooldownImage = cooldown->sceneObject()->AddComponent<engine::Image>(fill);

    // In a run the keys and pad buttons steer, throw, slide and pause: no HUD control takes the focus.
    engine::SelectionScope::Def keys;
    keys.navigation = false;
    screen->AddComponent<engine::SelectionScope>(keys);
    return screen;
}

}  // namespace floe
