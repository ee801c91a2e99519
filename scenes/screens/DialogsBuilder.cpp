#include "scenes/screens/DialogsBuilder.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIInfo.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

using K = ScreenKit;

engine::Text* Title(engine::SceneObject* panel, const std::string& name, float y) {
    K::LabelStyle title;
    title.fontSize = 76;
    return K::Label(name, panel, "", {K::kCenter, K::kCenter, {760, 100}, {0, y}}, title);
}

engine::Text* Content(engine::SceneObject* panel, const std::string& name, float y, float height) {
    K::LabelStyle content;
    content.fontSize = 46;
    content.weight = engine::FontWeight::Medium;
    return K::Label(name, panel, "", {K::kCenter, K::kCenter, {740, height}, {0, y}}, content);
}

}  // namespace

void DialogsBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                           ScreensReferences& refs) {
    UIController* ui = refs.controller;

    engine::SceneObject* confirmScreen = K::Screen("Confirm Screen", canvas, animator);
    engine::SceneObject* confirmPanel =
        K::Panel("Confirm Panel", confirmScreen, {K::kCenter, K::kCenter, {860, 720}})->sceneObject();
    UIConfirm::Def confirm;
    confirm.titleText = Title(confirmPanel, "Confirm Title", 240);
    confirm.contentText = Content(confirmPanel, "Confirm Text", 50, 220);
    engine::Button* no = K::TextButton("No Button", confirmPanel, K::ButtonLook::Secondary, "NO", "close",
                                       {K::kCenter, K::kCenter, {340, 150}, {-185, -225}}, 54);
    no->onClick().AddListener([ui] { ui->UIHide(); });
    engine::Button* yes = K::TextButton("Yes Button", confirmPanel, K::ButtonLook::Primary, "YES", "check",
                                        {K::kCenter, K::kCenter, {340, 150}, {185, -225}}, 54);
    engine::SelectionScope::Def confirmKeys;
    confirmKeys.firstSelected = yes->sceneObject();
    confirmScreen->AddComponent<engine::SelectionScope>(confirmKeys);
    refs.confirm = confirmScreen->AddComponent<UIConfirm>(confirm);
    UIConfirm* dialog = refs.confirm;
    yes->onClick().AddListener([dialog] { dialog->Yes(); });

    engine::SceneObject* infoScreen = K::Screen("Info Screen", canvas, animator);
    engine::SceneObject* infoPanel =
        K::Panel("Info Panel", infoScreen, {K::kCenter, K::kCenter, {860, 660}})->sceneObject();
    UIInfo::Def info;
    info.titleText = Title(infoPanel, "Info Title", 210);
    info.contentText = Content(infoPanel, "Info Text", 30, 200);
    info.okButton = K::TextButton("OK Button", infoPanel, K::ButtonLook::Primary, "OK", "check",
                                  {K::kCenter, K::kCenter, {420, 150}, {0, -200}}, 54);
    info.okButton->onClick().AddListener([ui] { ui->UIHide(); });
    engine::SelectionScope::Def infoKeys;
    infoKeys.firstSelected = info.okButton->sceneObject();
    infoScreen->AddComponent<engine::SelectionScope>(infoKeys);
    refs.info = infoScreen->AddComponent<UIInfo>(info);
}

}  // namespace floe
