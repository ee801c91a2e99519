/*
 * Builds the options screen's objects and wires them to one UIOptions component. The controls come
 * first, because the component's Def carries pointers to them; their handlers share a slot that
 * holds null until the last line of Build stores the finished component in it. The layout in `def`
 * decides which controls are made and which fields of the Def are filled, while the buttons below
 * the settings are the same in both layouts. CONTROLS and BACK skip the component and call the
 * UIController, which must already be in `refs` when Build runs.
 */
#include "scenes/screens/OptionsBuilder.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/presentation/ui/UIOptions.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

using K = ScreenKit;

engine::SpritePtr IconSprite(const std::string& icon) {
    // The folder and extension match those of K::Icon, so "music_off" loads ui/icons/music_off.svg
    // and can replace a glyph that a button was built with.
    return engine::Sprite::Load("ui/icons/" + icon + ".svg");
}

// A row of the Default layout: a blue disc with the setting's icon, its name, and room for the control.
void SettingRow(engine::SceneObject* panel, const std::string& name, const std::string& icon, float y) {
    engine::Image* disc = K::Picture(name + " Badge", panel, "ui/button_round.svg",
                                     {K::kCenter, K::kCenter, {120, 120}, {-340, y}});
    // The icon is a child of the disc, so its offset counts from the disc's centre. The lift of 4
    // is close to what RoundButton would give a disc of this size: 120 * 6 / 160 = 4.5.
    K::Icon(name + " Icon", disc->sceneObject(), icon, {K::kCenter, K::kCenter, {64, 64}, {0, 4}});
    K::LabelStyle label;
    // The label's box spans x from -255 to -5. That leaves 25 units after the disc, which ends at
    // -280, and 15 before a slider, which starts at 10.
    label.fontSize = 50;
    label.alignment = engine::TextAnchor::MiddleLeft;
    K::Label(name + " Label", panel, name, {K::kCenter, K::kCenter, {250, 80}, {-130, y}}, label);
}

// A picture button of the Image layout: the round button shows the setting's on or off icon.
engine::Image* PictureSwitch(engine::SceneObject* panel, const std::string& name, engine::Vector2 at,
                             engine::Button** button) {
    *button = K::RoundButton(name + " Button", panel, "music", {K::kCenter, K::kCenter, {180, 180}, at});
    K::LabelStyle label;
    label.fontSize = 46;
    K::Label(name + " Label", panel, name, {K::kCenter, K::kCenter, {300, 64}, {at.x, at.y - 125}}, label);
    // RoundButton names its glyph after the button plus " Icon", so "Music" is found as "Music
    // Button Icon"; both places must change together. The glyph's image is returned, not the
    // disc's, so that swapping sprites leaves the disc as it is.
    return (*button)->sceneObject()->FindChild(name + " Button Icon")->GetComponent<engine::Image>();
}

}  // namespace

void OptionsBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                           const ScreensDef& def, ScreensReferences& refs) {
    engine::SceneObject* screen = K::Screen("Options Screen", canvas, animator);
    // Everything below is placed from the panel's centre, where y runs from 700 at the top to -700
    // at the bottom. The title's box reaches up to 640 and BACK's down to -660.
    engine::SceneObject* panel =
        K::Panel("Options Panel", screen, {K::kCenter, K::kCenter, {920, 1400}, {0, -50}})->sceneObject();
    K::LabelStyle title;
    title.fontSize = 100;
    K::Label("Options Title", panel, "OPTIONS", {K::kCenter, K::kCenter, {800, 130}, {0, 575}}, title);

    UIOptions::Def options;
    // The component is told the layout too, since each branch below fills only its own fields and
    // leaves the other layout's at the Def's defaults.
    options.uiOptionsType = def.optionsLayout;
    // The component does not exist yet when the controls are made: their handlers reach it through this.
    auto target = std::make_shared<UIOptions*>(nullptr);

    if (def.optionsLayout == UIOptions::UIOptionsType::Default) {
        // Rows are 130 apart. Each control further down repeats its row's y, so moving a row means
        // changing both numbers.
        SettingRow(panel, "Music", "music", 420);
        SettingRow(panel, "Sound", "speaker", 290);
        SettingRow(panel, "Vibration", "vibration", 160);
        SettingRow(panel, "Tutorial", "tutorial", 30);
        // Sliders are centred here and switches 100 further right, which lines up the right edges
        // of their boxes: 210 + 200 = 410 and 310 + 100 = 410.
        constexpr float kControlX = 210;
        options.backgroundMusicSlider =
            K::VolumeSlider("Music Slider", panel, {K::kCenter, K::kCenter, {400, 124}, {kControlX, 420}}, 1);
        options.soundEffectsSlider =
            K::VolumeSlider("Sound Slider", panel, {K::kCenter, K::kCenter, {400, 124}, {kControlX, 290}}, 1);
        options.vibrateToggle = K::Switch("Vibrate Toggle", panel,
                                          {K::kCenter, K::kCenter, {200, 130}, {kControlX + 100, 160}}, true);
        options.tutorialToggle = K::Switch("Tutorial Toggle", panel,
                                           {K::kCenter, K::kCenter, {200, 130}, {kControlX + 100, 30}}, true);
        // Each handler holds its own copy of the shared pointer, so the slot outlives Build. The
        // check lets a change that fires before the component exists pass without effect.
        options.backgroundMusicSlider->onValueChanged().AddListener([target](float v) {
            if (*target) (*target)->SetBackgroundMusicVolume(v);
        });
        options.soundEffectsSlider->onValueChanged().AddListener([target](float v) {
            if (*target) (*target)->SetSoundEffectsVolume(v);
        });
        // The switch's new value is dropped: SwitchVibrate takes no argument, so the component has
        // to work out the new state itself.
        options.vibrateToggle->onValueChanged().AddListener([target](bool) {
            if (*target) (*target)->SwitchVibrate();
        });
        options.tutorialToggle->onValueChanged().AddListener([target](bool) {
            if (*target) (*target)->SwitchTutorial();
        });
    } else {
        engine::Button* music = nullptr;
        engine::Button* sound = nullptr;
        engine::Button* vibrate = nullptr;
        engine::Button* tutorial = nullptr;
        // Two columns, two rows. The 300-wide labels end 40 units either side of the middle, and
        // the upper labels end at y 263, above the lower buttons' top at 230.
        options.musicImage = PictureSwitch(panel, "Music", {-190, 420}, &music);
        options.soundImage = PictureSwitch(panel, "Sound", {190, 420}, &sound);
        options.vibrateImage = PictureSwitch(panel, "Vibration", {-190, 140}, &vibrate);
        options.tutorialImage = PictureSwitch(panel, "Tutorial", {190, 140}, &tutorial);
        options.musicOnSprite = IconSprite("music");
        options.musicOffSprite = IconSprite("music_off");
        options.soundOnSprite = IconSprite("speaker");
        options.soundOffSprite = IconSprite("speaker_off");
        options.vibrateOnSprite = IconSprite("vibration");
        options.vibrateOffSprite = IconSprite("vibration_off");
        options.tutorialOnSprite = IconSprite("tutorial");
        options.tutorialOffSprite = IconSprite("tutorial_off");
        // PictureSwitch gives every button the music glyph, so the other three get their own on
        // icon here.
        options.soundImage->SetSprite(options.soundOnSprite);
        options.vibrateImage->SetSprite(options.vibrateOnSprite);
        options.tutorialImage->SetSprite(options.tutorialOnSprite);
        music->onClick().AddListener([target] {
            if (*target) (*target)->SwitchBackgroundMusic();
        });
        sound->onClick().AddListener([target] {
            if (*target) (*target)->SwitchSoundEffects();
        });
        vibrate->onClick().AddListener([target] {
            if (*target) (*target)->SwitchVibrate();
        });
        tutorial->onClick().AddListener([target] {
            if (*target) (*target)->SwitchTutorial();
        });
    }

    // The handlers copy this pointer rather than hold `refs`, a reference that may be gone by the
    // time of a click. The controller must outlive the buttons.
    UIController* ui = refs.controller;
    // The three middle buttons are 130 tall and 145 apart, which leaves gaps of 15; BACK stands 40
    // below the last of them.
    engine::Button* controls = K::TextButton("Controls Button", panel, K::ButtonLook::Secondary, "CONTROLS",
                                             "gamepad", {K::kCenter, K::kCenter, {720, 130}, {0, -115}}, 46);
    controls->onClick().AddListener([ui] { ui->DisplayUIControls(); });
    engine::Button* showTutorial =
        K::TextButton("Display Tutorial Button", panel, K::ButtonLook::Secondary, "DISPLAY TUTORIAL",
                      "tutorial", {K::kCenter, K::kCenter, {720, 130}, {0, -260}}, 46);
    showTutorial->onClick().AddListener([target] {
        if (*target) (*target)->ConfirmEnableTutorial();
    });
    engine::Button* reset = K::TextButton("Reset Game Button", panel, K::ButtonLook::Danger, "RESET GAME",
                                          "restart", {K::kCenter, K::kCenter, {720, 130}, {0, -405}}, 46);
    reset->onClick().AddListener([target] {
        if (*target) (*target)->ConfirmResetGame();
    });
    engine::Button* back = K::TextButton("Back Button", panel, K::ButtonLook::Primary, "BACK", "back",
                                         {K::kCenter, K::kCenter, {720, 150}, {0, -585}}, 50);
    back->onClick().AddListener([ui] { ui->UIHide(); });

    // `options` must not be used after this move. Storing the component in the slot on the next
    // line brings all the guarded handlers to life at once.
    refs.options = screen->AddComponent<UIOptions>(std::move(options));
    *target = refs.options;
}

}  // namespace floe
