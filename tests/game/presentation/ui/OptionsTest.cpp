/*
 * Checks the options screen in both its layouts, sliders with toggles and picture buttons, against
 * the settings held in memory and those in the save file. Open builds the chosen layout and shows
 * it; tests then click, or change the save controller's data and call UpdateGameUI to push it to
 * the controls. _save gives the live values while OnDisk reads the file afresh, which is how a
 * test tells a changed setting from a saved one. The last two tests go through the confirm dialog
 * and back to the main menu.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIOptions.h"
#include "game/presentation/ui/UIViewCoin.h"
#include "tests/game/presentation/ui/ScreensFixture.h"

namespace {

using floe::UIOptions;
using floe::UIType;

class OptionsTest : public floe::test::ScreensFixture {
  protected:
    // The layout goes into the definition before Build, as the screens are made from it. The wait
    // at the end lets the screen arrive, so tests may click at once.
    void Open(UIOptions::UIOptionsType layout) {
        floe::ScreensDef def;
        def.optionsLayout = layout;
        Build(def);
        _refs.options->UpdateGameUI();  // what the age gate does at every launch
        ui().DisplayUIOptions();
        RunFor(0.3f);
    }
    // Parses the file on every call, so it never shows changes that are only in memory. When the
    // file cannot be parsed it gives default settings instead of failing.
    floe::SaveGameData OnDisk() const {
        auto data = floe::SaveGameData::FromJson(floe::test::ReadFile(_dir.path() / "GameData.dat"), nullptr);
        return data ? *data : floe::SaveGameData{};
    }
    // A tap at a fraction of the way along a slider's travel.
    void TapSlider(const std::string& name, float fraction) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r =
            engine::RectTransformUtility::ScreenRect(*Find(name + " Handle Area")->rectTransform());
        // The handle area is measured, not the whole slider, since that is the stretch the handle
        // travels. With an area from x = 100 and 200 wide, a fraction of 0.25 taps at x = 150,
        // halfway up.
        ClickAt({r.x + r.width * fraction, r.y + r.height / 2});
    }
};

TEST_F(OptionsTest, SlidersChangeTheVolumeAtOnceAndLeavingTheScreenSavesIt) {
    Open(UIOptions::UIOptionsType::Default);
    TapSlider("Music Slider", 0.25f);
    TapSlider("Sound Slider", 0.75f);
    // SDL reports the mouse in whole pixels, so the volume can miss the asked fraction slightly;
    // hence the tolerance of 0.02.
    EXPECT_NEAR(_save->SaveGameData().BackgroundMusicVolume, 0.25f, 0.02f);
    EXPECT_NEAR(_refs.options->MusicVolume(), 0.25f, 0.02f);
    EXPECT_NEAR(_save->SaveGameData().SoundEffectsVolume, 0.75f, 0.02f);
    EXPECT_FLOAT_EQ(OnDisk().BackgroundMusicVolume, 1) << "the file waits until the screen is left";

    ClickOn("Back Button");
    EXPECT_EQ(Stack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
    EXPECT_NEAR(OnDisk().BackgroundMusicVolume, 0.25f, 0.02f);
    EXPECT_NEAR(OnDisk().SoundEffectsVolume, 0.75f, 0.02f);
}

// Vibration is switched once and the tutorial twice, so one ends off and the other on. The file
// must then hold one of each, which a save of all defaults or of the first click alone would not
// give.
TEST_F(OptionsTest, SwitchesFollowTheirToggleAndTheBackKeySavesThem) {
    Open(UIOptions::UIOptionsType::Default);
    ClickOn("Vibrate Toggle");
    ClickOn("Tutorial Toggle");
    EXPECT_FALSE(_save->SaveGameData().VibrateEnabled);
    EXPECT_FALSE(_save->SaveGameData().TutorialEnabled);
    ClickOn("Tutorial Toggle");
    EXPECT_TRUE(_save->SaveGameData().TutorialEnabled);
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(ui().ActiveUI(), UIType::MainMenu);
    EXPECT_FALSE(OnDisk().VibrateEnabled);
    EXPECT_TRUE(OnDisk().TutorialEnabled);
}

TEST_F(OptionsTest, AtLaunchTheControlsShowTheSavedSettings) {
    floe::SaveGameData saved;
    saved.BackgroundMusicVolume = 0.3f;
    saved.VibrateEnabled = false;
    // The save has to be on disk before Build, which makes the save controller that loads it.
    WriteSave(saved);
    Build();
    // Stops here if the file was taken for a tampered one, as the checks below are about settings
    // that were accepted.
    ASSERT_FALSE(_save->Hacked());
    EXPECT_FLOAT_EQ(_refs.options->BackgroundMusicSlider()->value(), 0.3f);
    EXPECT_FALSE(_refs.options->VibrateToggle()->isOn());
    EXPECT_TRUE(_refs.options->TutorialToggle()->isOn());
}

TEST_F(OptionsTest, TheSavedSettingsReachTheControls) {
    Open(UIOptions::UIOptionsType::Default);
    // A reference into the controller's own data, not a copy: the writes below are what
    // UpdateGameUI reads, and the last check would see anything the toggles' handlers wrote back.
    floe::SaveGameData& saved = _save->SaveGameData();
    saved.BackgroundMusicVolume = 0.3f;
    saved.SoundEffectsVolume = 0.6f;
    saved.VibrateEnabled = false;
    saved.TutorialEnabled = false;
    _refs.options->UpdateGameUI();
    EXPECT_FLOAT_EQ(_refs.options->BackgroundMusicSlider()->value(), 0.3f);
    EXPECT_FLOAT_EQ(_refs.options->SoundEffectsSlider()->value(), 0.6f);
    EXPECT_FLOAT_EQ(_refs.options->MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(_refs.options->SoundEffectsVolume(), 0.6f);
    EXPECT_FALSE(_refs.options->VibrateToggle()->isOn());
    EXPECT_FALSE(_refs.options->TutorialToggle()->isOn());
    EXPECT_FALSE(saved.VibrateEnabled) << "setting the controls does not write back through their handlers";
}

// The picture layout switches each setting on and off; music and sound go to full or silent, whatever
// volume the sliders of the other layout saved.
TEST_F(OptionsTest, PictureButtonsSwitchTheirSettingAndShowIt) {
    struct Case {
        const char* button;
        std::function<bool(const floe::SaveGameData&)> flag;
        std::function<engine::Image*(const UIOptions&)> picture;
        const char* on;
        const char* off;
        std::function<float(const UIOptions&)> volume;  // null for vibration and tutorial
    };
    const Case cases[] = {
        {"Music Button", [](const floe::SaveGameData& d) { return d.BackgroundMusicEnabled; },
         [](const UIOptions& o) { return o.MusicImage(); }, "music", "music_off",
         [](const UIOptions& o) { return o.MusicVolume(); }},
        {"Sound Button", [](const floe::SaveGameData& d) { return d.SoundEffectsEnabled; },
         [](const UIOptions& o) { return o.SoundImage(); }, "speaker", "speaker_off",
         [](const UIOptions& o) { return o.SoundEffectsVolume(); }},
        {"Vibration Button", [](const floe::SaveGameData& d) { return d.VibrateEnabled; },
         [](const UIOptions& o) { return o.VibrateImage(); }, "vibration", "vibration_off", nullptr},
        {"Tutorial Button", [](const floe::SaveGameData& d) { return d.TutorialEnabled; },
         [](const UIOptions& o) { return o.TutorialImage(); }, "tutorial", "tutorial_off", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case gets a fresh engine and no save file, so flags switched by the case before do
        // not carry over. The calls stay balanced: the test framework has already run SetUp once
        // and runs TearDown after the last case.
        TearDown();
        SetUp();
        Open(UIOptions::UIOptionsType::Image);
        // A volume between the two ends tells the outcomes apart: the button must give 0 and then
        // 1, never 0.4.
        _save->SaveGameData().BackgroundMusicVolume = 0.4f;
        _save->SaveGameData().SoundEffectsVolume = 0.4f;
        auto shows = [&](const char* icon) {
            // Relies on Load giving an equal sprite for the same path, as the button's picture was
            // loaded by other code.
            return c.picture(*_refs.options)->sprite() ==
                   engine::Sprite::Load(std::string("ui/icons/") + icon + ".svg");
        };
        // A fresh save has every setting on, so the first click switches off and the second on
        // again.
        ClickOn(c.button);
        EXPECT_FALSE(c.flag(_save->SaveGameData()));
        EXPECT_TRUE(shows(c.off));
        if (c.volume) {
            EXPECT_FLOAT_EQ(c.volume(*_refs.options), 0);
        }
        ClickOn(c.button);
        EXPECT_TRUE(c.flag(_save->SaveGameData()));
        EXPECT_TRUE(shows(c.on));
        if (c.volume) {
            EXPECT_FLOAT_EQ(c.volume(*_refs.options), 1);
        }
    }
}

TEST_F(OptionsTest, ResettingTheGameRestoresEveryDefaultAndLandsOnTheMainMenu) {
    Open(UIOptions::UIOptionsType::Default);
    floe::SaveGameData& saved = _save->SaveGameData();
    // Every value set here differs from its default, so a field that the reset forgets shows up
    // below.
    _game->SetCoin(500, 0);
    _game->SetScore(30, 0);
    saved.HighScore = 90;
    saved.BackgroundMusicVolume = 0.2f;
    saved.TutorialEnabled = false;
    saved.AgeRangeType = floe::AgeRangeType::EighteenAndOlder;
    // Moves the slider to 0.2 and the toggle to off first; otherwise the controls could pass the
    // checks at the end without having been reset.
    _refs.options->UpdateGameUI();

    ClickOn("Reset Game Button");
    ASSERT_EQ(ui().ActiveUI(), UIType::Confirm);
    EXPECT_EQ(_refs.confirm->TitleText()->text(), "Reset Game");
    RunFor(0.3f);
    ClickOn("Yes Button");
    EXPECT_EQ(Stack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
    RunFor(0.1f);
    EXPECT_GT(_refs.coinView->CoinAmount(), 0) << "the coins count down over a quarter of a second";
    // 0.1 and 0.2 seconds make 0.3, just past the quarter second of the count, so the label must
    // have reached 0.
    RunFor(0.2f);
    EXPECT_EQ(_refs.coinText->text(), "0");

    const floe::SaveGameData disk = OnDisk();
    EXPECT_EQ(disk.Coin, 0);
    EXPECT_EQ(disk.HighScore, 0);
    EXPECT_EQ(disk.AgeRangeType, floe::AgeRangeType::None) << "the age gate asks again at the next launch";
    EXPECT_TRUE(disk.TutorialEnabled);
    // The test does not call UpdateGameUI after the reset, so the controls must have been brought
    // up to date by the reset itself.
    EXPECT_FLOAT_EQ(_refs.options->BackgroundMusicSlider()->value(), 1);
    EXPECT_TRUE(_refs.options->TutorialToggle()->isOn());
    EXPECT_EQ(_game->GamePlayCounter(), 0);
}

TEST_F(OptionsTest, AskingForTheTutorialAgainSwitchesItOnAndShowsItSwitchedOn) {
    Open(UIOptions::UIOptionsType::Default);
    // Switched off first, since the tutorial starts out on and the answer would otherwise change
    // nothing that can be seen.
    ClickOn("Tutorial Toggle");
    ASSERT_FALSE(_save->SaveGameData().TutorialEnabled);
    ClickOn("Display Tutorial Button");
    EXPECT_EQ(_refs.confirm->TitleText()->text(), "Display Tutorial");
    RunFor(0.3f);
    ClickOn("Yes Button");
    EXPECT_EQ(Stack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
    // The Back button was not used, so saying yes must have saved the setting by itself.
    EXPECT_TRUE(OnDisk().TutorialEnabled);
    ui().DisplayUIOptions();
    EXPECT_TRUE(_refs.options->TutorialToggle()->isOn());
}

}  // namespace
