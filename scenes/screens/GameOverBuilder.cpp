#include "scenes/screens/GameOverBuilder.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/UIGameOver.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

void GameOverBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                            const ScreensDef& def, ScreensReferences& refs) {
    using K = ScreenKit;
    engine::SceneObject* screen = K::Screen("Game Over Screen", canvas, animator);
    engine::SceneObject* panel =
        K::Panel("Game Over Panel", screen, {K::kCenter, K::kCenter, {860, 1200}})->sceneObject();

    K::LabelStyle title;
    title.fontSize = 104;
    title.color = K::kHeart;
    K::Label("Game Over Title", panel, "GAME OVER", {K::kCenter, K::kCenter, {800, 140}, {0, 455}}, title);

    K::LabelStyle death;
    death.fontSize = 46;
    death.weight = engine::FontWeight::Medium;
    refs.deathText = K::Label("Death Text", panel, "", {K::kCenter, K::kCenter, {720, 130}, {0, 310}}, death);

    K::LabelStyle score;
    score.fontSize = 88;
    engine::Text* scoreText = K::Label("Score Text", panel, def.scoreWord + " 0",
                                       {K::kCenter, K::kCenter, {760, 120}, {0, 150}}, score);

    // The best score on a pale blue ribbon.
    engine::Image* ribbon =
        K::Panel("High Score Ribbon", panel, {K::kCenter, K::kCenter, {640, 130}, {0, 10}}, K::kShade);
    ribbon->SetRaycastTarget(false);
    K::LabelStyle high;
    high.fontSize = 54;
    high.color = K::kBlueLip;
    engine::Text* highText = K::Label("High Score Text", ribbon->sceneObject(), def.highScoreWord + " 0",
                                      {K::kCenter, K::kCenter, {600, 80}, {0, 6}}, high);

    UIController* ui = refs.controller;
    engine::Button* again = K::TextButton("Play Again Button", panel, K::ButtonLook::Primary, "PLAY AGAIN",
                                          "restart", {K::kCenter, K::kCenter, {620, 170}, {0, -215}}, 58);
    again->onClick().AddListener([ui] { ui->DisplayUIGame(); });
    K::AddBreathing(again->sceneObject());
    engine::Button* home = K::TextButton("Game Over Home Button", panel, K::ButtonLook::Secondary, "HOME",
                                         "home", {K::kCenter, K::kCenter, {620, 170}, {0, -415}}, 58);
    home->onClick().AddListener([ui] { ui->DisplayUIMainMenu(); });

    engine::SelectionScope::Def keys;
    keys.firstSelected = again->sceneObject();
    screen->AddComponent<engine::SelectionScope>(keys);

    UIGameOver::Def over;
    over.scoreText = scoreText;
    over.highScoreText = highText;
    over.scoreWord = def.scoreWord;
    over.highScoreWord = def.highScoreWord;
    refs.gameOver = screen->AddComponent<UIGameOver>(std::move(over));
}

}  // namespace floe
