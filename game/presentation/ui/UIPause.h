#pragma once
// The pause screen: freezes play (time scale 0) while it shows. The world's state machine turns it off
// during the start, continue and game-over animations; a request then is ignored silently.

#include "game/presentation/ui/UIScreen.h"

namespace floe {

class UIPause final : public UIScreen {
  public:
    UIPause() : UIScreen(UIType::Pause) {}

    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;
    void SetPause(bool state) { _pauseEnabled = state; }
    bool PauseEnabled() const { return _pauseEnabled; }

  private:
    bool _pauseEnabled = true;
};

}  // namespace floe
