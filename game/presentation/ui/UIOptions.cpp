/*
 * Connects the option controls, the save data and the audio controller. Handlers change the save
 * data in memory and put the setting into effect, and Hide writes it to disk. The Setup methods go
 * the other way, from saved values to controls and, for music and sound, to the audio volume. The
 * options type picks between two layouts: Image uses on/off pictures, the other one sliders and
 * toggles. Controls are set without notifying, so showing a value does not count as the player
 * changing it.
 */
#include "game/presentation/ui/UIOptions.h"
#include "game/play/audio/AudioController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIController.h"

namespace floe {

namespace {

// Null when there is no save controller, so callers must test it. The pointer leads into the
// controller's own data: writing through it changes what the next SaveGame stores.
SaveGameData* Saved() {
    SaveGameController* save = SaveGameController::Instance();
    return save ? &save->SaveGameData() : nullptr;
}

// Both sprites are passed in so that one helper serves all four settings; a missing image is
// skipped.
void ShowPicture(engine::Image* image, bool on, const engine::SpritePtr& onSprite,
                 const engine::SpritePtr& offSprite) {
    if (image) image->SetSprite(on ? onSprite : offSprite);
}

}  // namespace

// Sprites are moved in and held by this screen, while the widgets are plain pointers that it does
// not delete.
UIOptions::UIOptions(Def def)
    : UIScreen(UIType::Options),
      _uiOptionsType(def.uiOptionsType),
      _backgroundMusicSlider(def.backgroundMusicSlider),
      _soundEffectsSlider(def.soundEffectsSlider),
      _vibrateToggle(def.vibrateToggle),
      _tutorialToggle(def.tutorialToggle),
      _musicImage(def.musicImage),
      _soundImage(def.soundImage),
      _vibrateImage(def.vibrateImage),
      _tutorialImage(def.tutorialImage),
      _musicOnSprite(std::move(def.musicOnSprite)),
      _musicOffSprite(std::move(def.musicOffSprite)),
      _soundOnSprite(std::move(def.soundOnSprite)),
      _soundOffSprite(std::move(def.soundOffSprite)),
      _vibrateOnSprite(std::move(def.vibrateOnSprite)),
      _vibrateOffSprite(std::move(def.vibrateOffSprite)),
      _tutorialOnSprite(std::move(def.tutorialOnSprite)),
      _tutorialOffSprite(std::move(def.tutorialOffSprite)) {}

void UIOptions::Display(bool displayUIBackground) {
    DisplayProtocol(displayUIBackground);
    // Settings change elsewhere too (the tutorial switches itself off when it ends), so the controls are
    // brought back to the saved values every time the screen opens.
    ShowSavedSettings();
}

void UIOptions::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    // The handlers leave the disk alone, so dragging a slider costs no write per step; the
    // settings are stored here in one go.
    if (SaveGameController* save = SaveGameController::Instance()) save->SaveGame();
}

// ---- control handlers ----------------------------------------------------------------------------------

void UIOptions::SetBackgroundMusicVolume(float volume) {
    // Applied first and without need of the save data, so the player hears the change even when it
    // cannot be stored.
    ApplyMusicVolume(volume);
    if (SaveGameData* data = Saved()) data->BackgroundMusicVolume = volume;
}

void UIOptions::SetSoundEffectsVolume(float volume) {
    ApplySoundEffectsVolume(volume);
    if (SaveGameData* data = Saved()) data->SoundEffectsVolume = volume;
}

void UIOptions::SwitchBackgroundMusic() {
    UIController::PlayButtonClick();
    // Only the saved flag is flipped here. The Setup call below reads it back and brings volume
    // and picture into line, so the two cannot disagree.
    if (SaveGameData* data = Saved()) data->BackgroundMusicEnabled = !data->BackgroundMusicEnabled;
    SetupBackgroundMusic();
}

void UIOptions::SwitchSoundEffects() {
    UIController::PlayButtonClick();
    // Works like the music switch: flip the saved flag, then let the Setup method derive the rest
    // from it.
    if (SaveGameData* data = Saved()) data->SoundEffectsEnabled = !data->SoundEffectsEnabled;
    SetupSoundEffects();
}

void UIOptions::SwitchVibrate() {
    UIController::PlayButtonClick();
    if (SaveGameData* data = Saved()) {
        // A picture has no state of its own, so the saved flag is inverted. A toggle already holds
        // the player's choice, so that is copied; inverting the flag could leave the two opposed.
        if (_uiOptionsType == UIOptionsType::Image)
            data->VibrateEnabled = !data->VibrateEnabled;
        else if (_vibrateToggle)
            data->VibrateEnabled = _vibrateToggle->isOn();
    }
    // Sets the toggle without notifying, so this handler is not called again by its own update.
    SetupVibrate();
}

void UIOptions::SwitchTutorial() {
    UIController::PlayButtonClick();
    if (SaveGameData* data = Saved()) {
        // Same choice as for vibration: invert for a picture, copy from a toggle. With neither an
        // Image layout nor a toggle, the saved flag stays as it was.
        if (_uiOptionsType == UIOptionsType::Image)
            data->TutorialEnabled = !data->TutorialEnabled;
        else if (_tutorialToggle)
            data->TutorialEnabled = _tutorialToggle->isOn();
    }
    SetupTutorial();
}

// Passes the request to the confirm screen and changes no setting here; without that screen it
// does nothing.
void UIOptions::ConfirmEnableTutorial() {
    UIController* ui = UIController::Instance();
    if (ui && ui->UIConfirm()) ui->UIConfirm()->EnableTutorial();
}

void UIOptions::ConfirmResetGame() {
    UIController* ui = UIController::Instance();
    if (ui && ui->UIConfirm()) ui->UIConfirm()->ResetGame();
}

// ---- applying the saved settings -----------------------------------------------------------------------

void UIOptions::UpdateGameUI() {
    // Unlike ShowSavedSettings, this also sends the volumes to the audio controller, so it suits
    // the start of a scene, when they have not been applied yet.
    SetupBackgroundMusic();
    SetupSoundEffects();
    SetupVibrate();
    SetupTutorial();
}

// Refreshes the controls only. Music and sound are not sent to the audio controller again, which
// is why their Setup methods are not used here.
void UIOptions::ShowSavedSettings() {
    const SaveGameData* data = Saved();
    if (!data) return;
    if (_uiOptionsType == UIOptionsType::Image) {
        ShowPicture(_musicImage, data->BackgroundMusicEnabled, _musicOnSprite, _musicOffSprite);
        ShowPicture(_soundImage, data->SoundEffectsEnabled, _soundOnSprite, _soundOffSprite);
    } else {
        if (_backgroundMusicSlider)
            _backgroundMusicSlider->SetValueWithoutNotify(data->BackgroundMusicVolume);
        if (_soundEffectsSlider) _soundEffectsSlider->SetValueWithoutNotify(data->SoundEffectsVolume);
    }
    SetupVibrate();
    SetupTutorial();
}

void UIOptions::ApplyMusicVolume(float volume) {
    // Remembered even when there is no audio controller to take the volume.
    _musicVolume = volume;
    if (AudioController* audio = AudioController::Instance()) audio->SetBackgroundMusicVolume(volume);
}

void UIOptions::ApplySoundEffectsVolume(float volume) {
    _soundEffectsVolume = volume;
    if (AudioController* audio = AudioController::Instance()) audio->SetSoundEffectsVolume(volume);
}

void UIOptions::SetupBackgroundMusic() {
    const SaveGameData* data = Saved();
    if (!data) return;
    if (_uiOptionsType == UIOptionsType::Image) {
        // The Image layout knows only on and off, so the stored volume is not used: with 0.4 saved
        // and music enabled it plays at 1.0, while the slider layout below plays at 0.4 and does
        // not read the flag.
        ApplyMusicVolume(data->BackgroundMusicEnabled ? 1.0f : 0.0f);
        ShowPicture(_musicImage, data->BackgroundMusicEnabled, _musicOnSprite, _musicOffSprite);
    } else {
        ApplyMusicVolume(data->BackgroundMusicVolume);
        // A notifying set could run the volume handler and store the value again.
        if (_backgroundMusicSlider)
            _backgroundMusicSlider->SetValueWithoutNotify(data->BackgroundMusicVolume);
    }
}

void UIOptions::SetupSoundEffects() {
    const SaveGameData* data = Saved();
    if (!data) return;
    if (_uiOptionsType == UIOptionsType::Image) {
        // Full volume or silence, as for music; the saved SoundEffectsVolume is left untouched and
        // counts only in the slider layout.
        ApplySoundEffectsVolume(data->SoundEffectsEnabled ? 1.0f : 0.0f);
        ShowPicture(_soundImage, data->SoundEffectsEnabled, _soundOnSprite, _soundOffSprite);
    } else {
        ApplySoundEffectsVolume(data->SoundEffectsVolume);
        if (_soundEffectsSlider) _soundEffectsSlider->SetValueWithoutNotify(data->SoundEffectsVolume);
    }
}

// Brings only the control into line with the saved flag; there is nothing to apply, so both
// opening the screen and switching can use it.
void UIOptions::SetupVibrate() {
    const SaveGameData* data = Saved();
    if (!data) return;
    if (_uiOptionsType == UIOptionsType::Image)
        ShowPicture(_vibrateImage, data->VibrateEnabled, _vibrateOnSprite, _vibrateOffSprite);
    else if (_vibrateToggle)
        _vibrateToggle->SetIsOnWithoutNotify(data->VibrateEnabled);
}

// Also run at each opening, which lets the control follow a tutorial flag that changed while the
// screen was closed.
void UIOptions::SetupTutorial() {
    const SaveGameData* data = Saved();
    if (!data) return;
    if (_uiOptionsType == UIOptionsType::Image)
        ShowPicture(_tutorialImage, data->TutorialEnabled, _tutorialOnSprite, _tutorialOffSprite);
    else if (_tutorialToggle)
        _tutorialToggle->SetIsOnWithoutNotify(data->TutorialEnabled);
}

}  // namespace floe
