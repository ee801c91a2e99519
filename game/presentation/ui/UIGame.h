#pragma once
// The in-run HUD. Displaying it starts a run; the rewarded-video coin button is shown whenever the HUD
// is not.

#include "game/presentation/ui/UIScreen.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace floe {

class UIGame final : public UIScreen {
  public:
    struct Def {
        engine::SceneObject* rewardBasedVideoAdCurrencyButtonGameObject = nullptr;
        engine::Button* pauseButton = nullptr;
    };
    UIGame() : UIGame(Def{}) {}
    explicit UIGame(const Def& def)
        : UIScreen(UIType::Game),
          _rewardBasedVideoAdCurrencyButtonGameObject(def.rewardBasedVideoAdCurrencyButtonGameObject),
          _pauseButton(def.pauseButton) {}

    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;
    // The tutorial turns the pause button off while it runs.
    void SetPauseButtonInteractableState(bool state);

    engine::SceneObject* RewardBasedVideoAdCurrencyButtonGameObject() const {
        return _rewardBasedVideoAdCurrencyButtonGameObject;
    }
    engine::Button* PauseButton() const { return _pauseButton; }

  protected:
    void Awake() override;

  private:
    engine::SceneObject* _rewardBasedVideoAdCurrencyButtonGameObject;
    engine::Button* _pauseButton;
};

}  // namespace floe
