#pragma once
// The part every screen shares: how it is shown and hidden. A screen sits on an object that also carries
// its UIAnimator; the visible panel is that object's first child.
//
//   Display(bool displayUIBackground): the shared background behind the panel when asked, the panel
//     animates in, the screen's UIType is pushed on the screen stack, then the screen's own steps.
//   Hide(bool hideUIBackground): the background goes off screen when asked (otherwise it moves behind
//     the screen that is uncovered), the panel animates out, the stack is popped, then the own steps.
//
// Screens override Display and Hide, call DisplayProtocol / HideProtocol and add their own steps.

#include "engine/core/Component.h"
#include "game/kit/types/GameEnums.h"

namespace floe {

class UIAnimator;

class UIScreen : public engine::Component {
  public:
    using UIType = floe::UIType;

    explicit UIScreen(UIType screenType) : _screenType(screenType) {}

    virtual void Display(bool displayUIBackground) { DisplayProtocol(displayUIBackground); }
    virtual void Hide(bool hideUIBackground) { HideProtocol(hideUIBackground); }

    UIType ScreenType() const { return _screenType; }
    UIAnimator* Animator() const { return _uiAnimator; }

  protected:
    void Awake() override;
    void DisplayProtocol(bool displayUIBackground);
    void HideProtocol(bool hideUIBackground);

  private:
    UIType _screenType;
    UIAnimator* _uiAnimator = nullptr;
};

}  // namespace floe
