/*
 * Runs the shared steps for showing and hiding a screen on its animator and the screen stack; if
 * either is missing, the other's steps still run.
 */
#include "game/presentation/ui/UIScreen.h"

#include "game/presentation/ui/UIAnimator.h"
#include "game/presentation/ui/UIController.h"

namespace floe {

void UIScreen::Awake() {
    _uiAnimator = GetComponent<UIAnimator>();
}

void UIScreen::DisplayProtocol(bool displayUIBackground) {
    if (_uiAnimator) {
        if (displayUIBackground) _uiAnimator->DisplayBackgroundAnimation();
        _uiAnimator->DisplayAnimation();
    }
    if (UIController* ui = UIController::Instance()) ui->PushUI(_screenType);
}

void UIScreen::HideProtocol(bool hideUIBackground) {
    UIController* ui = UIController::Instance();
    if (hideUIBackground) {
        if (_uiAnimator) _uiAnimator->HideBackgroundAnimation();
    } else if (ui) {
        // Runs while this screen is still on the stack, since the pop comes last.
        ui->SetUIBackgroundToPreviousUI();
    }
    if (_uiAnimator) _uiAnimator->HideAnimation();
    if (ui) ui->PopUI();
}

}  // namespace floe
