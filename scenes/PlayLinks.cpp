#include "scenes/PlayLinks.h"

#include "engine/ui/Canvas.h"
#include "ui/UIController.h"
#include "ui/UIOptions.h"
#include "ui/UIPause.h"
#include "ui/UIViewCoin.h"
#include "ui/UIViewScore.h"

namespace floe {

std::optional<UIType> ActiveScreen() {
    UIController* ui = UIController::Instance();
    if (!ui) return std::nullopt;
    return ui->ActiveUI();
}

WorldController::Links WorldLinksToScreens() {
    WorldController::Links links;
    links.activeUI = ActiveScreen;
    links.displayUIGameOver = [] {
        if (UIController* ui = UIController::Instance()) ui->DisplayUIGameOver();
    };
    links.setPause = [](bool pauseEnabled) {
        if (UIController* ui = UIController::Instance())
            if (UIPause* pause = ui->UIPause()) pause->SetPause(pauseEnabled);
    };
    return links;
}

AudioController::Links AudioLinksToScreens() {
    AudioController::Links links;
    links.activeUI = ActiveScreen;
    links.optionsShowImageToggles = [] {
        UIController* ui = UIController::Instance();
        UIOptions* options = ui ? ui->UIOptions() : nullptr;
        return options && options->CurrentUIOptions() == UIOptions::UIOptionsType::Image;
    };
    return links;
}

InputController::Links InputLinksToScreens() {
    InputController::Links links;
    links.activeUI = ActiveScreen;
    links.uiCanvasScaleFactor = [] {
        UIController* ui = UIController::Instance();
        if (!ui || !ui->UICanvas()) return 0.0f;
        return ui->UICanvas()->scaleFactor();
    };
    return links;
}

GameController::Links CounterLinks(UIViewCoin* coin, UIViewScore* score) {
    GameController::Links links;
    if (coin) links.countCoins = [coin](float duration) { coin->UpdateCoinText(duration); };
    if (score) links.showScore = [score](float duration) { score->UpdateScoreText(duration); };
    return links;
}

}  // namespace floe
