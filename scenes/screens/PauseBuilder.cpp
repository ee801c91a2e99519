/*
 * Builds the pause screen: a panel with two lines of text, RESUME and HOME, then the focus scope
 * and the UIPause component, which is handed back in `refs`. Both buttons act through the
 * UIController copied from `refs`, so it must be set before Build runs. RESUME asks the controller
 * for the pause component at the time of the click, since that component is added only at the end.
 */
#include "scenes/screens/PauseBuilder.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SelectionScope.h"
#include "game/presentation/ui/UIPause.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

void PauseBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                         ScreensReferences& refs) {
    using K = ScreenKit;
    engine::SceneObject* screen = K::Screen("Pause Screen", canvas, animator);
    engine::SceneObject* panel =
        K::Panel("Pause Panel", screen, {K::kCenter, K::kCenter, {780, 800}})->sceneObject();

    K::LabelStyle title;
    title.fontSize = 100;
    K::Label("Pause Title", panel, "PAUSED", {K::kCenter, K::kCenter, {700, 130}, {0, 255}}, title);
    K::LabelStyle line;
    line.fontSize = 42;
    line.weight = engine::FontWeight::Medium;
    line.color = K::kBlueLip;
    K::Label("Pause Line", panel, "The penguins will wait.", {K::kCenter, K::kCenter, {700, 60}, {0, 160}},
             line);

    UIController* ui = refs.controller;
    engine::Button* resume = K::TextButton("Resume Button", panel, K::ButtonLook::Primary, "RESUME", "play",
                                           {K::kCenter, K::kCenter, {560, 170}, {0, -20}}, 60);
    // The pause screen's own way out: the back key and the background leave it alone.
    resume->onClick().AddListener([ui] {
        // A press is ignored, before PlayButtonClick, when there is no pause component or another
        // screen is the active one.
        if (!ui->UIPause() || ui->ActiveUI() != UIController::UIType::Pause) return;
        UIController::PlayButtonClick();
        ui->UIPause()->Hide(true);
    });
    engine::Button* home = K::TextButton("Home Button", panel, K::ButtonLook::Secondary, "HOME", "home",
                                         {K::kCenter, K::kCenter, {560, 170}, {0, -225}}, 60);
    home->onClick().AddListener([ui] { ui->DisplayUIMainMenu(); });

    // RESUME has the focus: Enter or pad A resumes. The back key leaves the pause alone, as ever.
    engine::SelectionScope::Def keys;
    // The scope needs the button's object, so it can only be set up once RESUME has been made.
    keys.firstSelected = resume->sceneObject();
    screen->AddComponent<engine::SelectionScope>(keys);
    refs.pause = screen->AddComponent<UIPause>();
}

}  // namespace floe
