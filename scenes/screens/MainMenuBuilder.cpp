#include "scenes/screens/MainMenuBuilder.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/SelectionScope.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIMainMenu.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

void MainMenuBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                            ScreensReferences& refs) {
    using K = ScreenKit;
    engine::SceneObject* screen = K::Screen("Main Menu Screen", canvas, animator);
    engine::SceneObject* panel = K::Fill("Main Menu Panel", screen)->sceneObject();

    K::Picture("Game Title", panel, "ui/game_title.svg", {K::kCenter, K::kCenter, {860, 533}, {0, 400}});

    UIController* ui = refs.controller;
    engine::Button* play = K::TextButton("Play Button", panel, K::ButtonLook::Primary, "PLAY", "play",
                                         {K::kCenter, K::kCenter, {680, 200}, {0, 0}}, 84);
    play->onClick().AddListener([ui] { ui->DisplayUIGame(); });
    K::AddBreathing(play->sceneObject());

    constexpr float kColumn = 175, kRow1 = -225, kRow2 = -400, kFont = 42;
    const engine::Vector2 kTile{330, 150};
    engine::Button* shop = K::TextButton("Shop Button", panel, K::ButtonLook::Secondary, "SHOP", "shop",
                                         {K::kCenter, K::kCenter, kTile, {-kColumn, kRow1}}, kFont);
    shop->onClick().AddListener([ui] { ui->DisplayUIShop(); });
    engine::Button* options =
        K::TextButton("Options Button", panel, K::ButtonLook::Secondary, "OPTIONS", "options",
                      {K::kCenter, K::kCenter, kTile, {kColumn, kRow1}}, kFont);
    options->onClick().AddListener([ui] { ui->DisplayUIOptions(); });
    engine::Button* credits =
        K::TextButton("Credits Button", panel, K::ButtonLook::Secondary, "CREDITS", "credits",
                      {K::kCenter, K::kCenter, kTile, {-kColumn, kRow2}}, kFont);
    credits->onClick().AddListener([ui] { ui->DisplayUICredits(); });
    engine::Button* quit = K::TextButton("Quit Button", panel, K::ButtonLook::Danger, "QUIT", "quit",
                                         {K::kCenter, K::kCenter, kTile, {kColumn, kRow2}}, kFont);
    quit->onClick().AddListener([ui] {
        if (ui->UIConfirm()) ui->UIConfirm()->QuitApplication();
    });

    K::Picture("Company Logo", panel, "ui/logo.svg", {K::kBottom, K::kBottom, {440, 110}, {0, 90}});

    engine::SelectionScope::Def keys;
    keys.firstSelected = play->sceneObject();
    screen->AddComponent<engine::SelectionScope>(keys);
    refs.mainMenu = screen->AddComponent<UIMainMenu>();
}

}  // namespace floe
