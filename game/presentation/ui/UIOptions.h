#pragma once
// The options screen: music and sound-effect volume, vibration and whether the tutorial plays, and the
// two questions "Display Tutorial" and "Reset Game". Two layouts: Default (two volume sliders and two
// toggles) and Image (four picture buttons that switch music, sound, vibration and tutorial on and off).
// Settings change in the save data at once and reach the file when the screen is hidden; the controls
// show the saved values whenever the screen opens.

#include "engine/render/Sprite.h"
#include "game/presentation/ui/UIScreen.h"

namespace engine {
class Image;
class Slider;
class Toggle;
}  // namespace engine

namespace floe {

class UIOptions final : public UIScreen {
  public:
    enum class UIOptionsType : int32_t { Default = 0, Image = 1 };

    struct Def {
        UIOptionsType uiOptionsType = UIOptionsType::Default;
        // Default layout
        engine::Slider* backgroundMusicSlider = nullptr;
        engine::Slider* soundEffectsSlider = nullptr;
        engine::Toggle* vibrateToggle = nullptr;
        engine::Toggle* tutorialToggle = nullptr;
        // Image layout
        engine::Image* musicImage = nullptr;
        engine::Image* soundImage = nullptr;
        engine::Image* vibrateImage = nullptr;
        engine::Image* tutorialImage = nullptr;
        engine::SpritePtr musicOnSprite, musicOffSprite;
        engine::SpritePtr soundOnSprite, soundOffSprite;
        engine::SpritePtr vibrateOnSprite, vibrateOffSprite;
        engine::SpritePtr tutorialOnSprite, tutorialOffSprite;
    };
    UIOptions() : UIOptions(Def{}) {}
    explicit UIOptions(Def def);

    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;

    // ---- control handlers
    void SetBackgroundMusicVolume(float volume);
    void SetSoundEffectsVolume(float volume);
    void SwitchBackgroundMusic();
    void SwitchSoundEffects();
    void SwitchVibrate();
    void SwitchTutorial();
    void ConfirmEnableTutorial();
    void ConfirmResetGame();
    void GodMode() {}

    // Applies every saved setting to the audio and the controls.
    void UpdateGameUI();

    UIOptionsType CurrentUIOptions() const { return _uiOptionsType; }
    engine::Slider* BackgroundMusicSlider() const { return _backgroundMusicSlider; }
    engine::Slider* SoundEffectsSlider() const { return _soundEffectsSlider; }
    engine::Toggle* VibrateToggle() const { return _vibrateToggle; }
    engine::Toggle* TutorialToggle() const { return _tutorialToggle; }
    engine::Image* MusicImage() const { return _musicImage; }
    engine::Image* SoundImage() const { return _soundImage; }
    engine::Image* VibrateImage() const { return _vibrateImage; }
    engine::Image* TutorialImage() const { return _tutorialImage; }
    // The volumes handed to the audio, as last set.
    float MusicVolume() const { return _musicVolume; }
    float SoundEffectsVolume() const { return _soundEffectsVolume; }

  private:
    void SetupBackgroundMusic();
    void SetupSoundEffects();
    void SetupVibrate();
    void SetupTutorial();
    // The controls only: the audio already follows the saved settings.
    void ShowSavedSettings();
    void ApplyMusicVolume(float volume);
    void ApplySoundEffectsVolume(float volume);

    UIOptionsType _uiOptionsType;
    engine::Slider* _backgroundMusicSlider;
    engine::Slider* _soundEffectsSlider;
    engine::Toggle* _vibrateToggle;
    engine::Toggle* _tutorialToggle;
    engine::Image* _musicImage;
    engine::Image* _soundImage;
    engine::Image* _vibrateImage;
    engine::Image* _tutorialImage;
    engine::SpritePtr _musicOnSprite, _musicOffSprite;
    engine::SpritePtr _soundOnSprite, _soundOffSprite;
    engine::SpritePtr _vibrateOnSprite, _vibrateOffSprite;
    engine::SpritePtr _tutorialOnSprite, _tutorialOffSprite;
    float _musicVolume = 1;
    float _soundEffectsVolume = 1;
};

}  // namespace floe
