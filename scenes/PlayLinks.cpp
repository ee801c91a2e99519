#include "scenes/PlayLinks.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/play/gameplay/EnemyView.h"
#include "game/play/gameplay/IceCrack.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/PoolController.h"
#include "game/play/gameplay/Snowpile.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIOptions.h"
#include "game/presentation/ui/UIPause.h"
#include "game/presentation/ui/UIViewCoin.h"
#include "game/presentation/ui/UIViewScore.h"

namespace floe {

namespace {

template <class T, class Fn>
void ForEachInScene(Fn fn) {
    // The list's room is kept for the next run's start, which then allocates nothing; a nested call
    // finds the spare taken and uses a list of its own.
    static std::vector<T*> spare;
    std::vector<T*> found;
    found.swap(spare);
    found.clear();
    engine::Engine::Current()->FindObjectsOfType(found);
    for (T* t : found)
        fn(*t);
    found.clear();
    if (spare.capacity() < found.capacity()) spare.swap(found);
}

// A call on the player, when there is one.
template <void (PlayerController::*Step)()>
void OnPlayer() {
    if (PlayerController* player = PlayerController::Instance()) (player->*Step)();
}

}  // namespace

std::optional<UIType> ActiveScreen() {
    UIController* ui = UIController::Instance();
    if (!ui) return std::nullopt;
    return ui->ActiveUI();
}

WorldController::Links WorldLinks() {
    WorldController::Links links;
    links.activeUI = ActiveScreen;
    links.displayUIGameOver = [] {
        if (UIController* ui = UIController::Instance()) ui->DisplayUIGameOver();
    };
    links.setPause = [](bool pauseEnabled) {
        if (UIController* ui = UIController::Instance())
            if (UIPause* pause = ui->UIPause()) pause->SetPause(pauseEnabled);
    };
    links.returnPooledWorld = [] {
        if (PoolController* pools = PoolController::Instance()) {
            pools->ReturnAllPooledObjects();
            pools->ReturnAllPooledParticleSystems();
        }
    };
    links.resetIce = [] { ForEachInScene<IceCrack>([](IceCrack& c) { c.ResetCrack(); }); };
    links.resetSnowpiles = [] { ForEachInScene<Snowpile>([](Snowpile& s) { s.ResetBalls(); }); };
    links.playerSetup = OnPlayer<&PlayerController::PlayerSetup>;
    links.playerReset = OnPlayer<&PlayerController::PlayerReset>;
    links.playerGameStartAnimation = OnPlayer<&PlayerController::GameStartAnimation>;
    links.playerGameOver = OnPlayer<&PlayerController::PlayerGameOver>;
    links.playerDiedToSnowball = [] {
        PlayerController* player = PlayerController::Instance();
        return player && player->_diedToSnowball;
    };
    links.takePenguin = []() -> engine::SceneObject* {
        PoolController* pools = PoolController::Instance();
        return pools ? pools->GetPooledObject(PoolType::Penguin) : nullptr;
    };
    links.penguinPlaced = [](engine::SceneObject* penguin, EnemyType kind) {
        if (PoolController* pools = PoolController::Instance())
            pools->PlayParticleSystemAtLocation(PoolParticleType::Spawn, penguin->transform().position());
        if (EnemyView* enemy = penguin->GetComponent<EnemyView>()) enemy->Setup(kind);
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

GameController::Links GameLinks(UIViewCoin* coin, UIViewScore* score) {
    GameController::Links links;
    if (coin) links.countCoins = [coin](float duration) { coin->UpdateCoinText(duration); };
    if (score) links.showScore = [score](float duration) { score->UpdateScoreText(duration); };
    links.takePooled = [](PoolType poolType) -> engine::SceneObject* {
        PoolController* pools = PoolController::Instance();
        return pools ? pools->GetPooledObject(poolType) : nullptr;
    };
    links.returnPooled = [](PoolType poolType, engine::SceneObject* object) {
        if (PoolController* pools = PoolController::Instance()) pools->ReturnPooledObject(poolType, object);
    };
    return links;
}

}  // namespace floe
