#include "scenes/screens/ControlsBuilder.h"

#include <memory>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/UIControls.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

using K = ScreenKit;
using Column = UIControls::Column;

// The table: the action's name at the left, then one entry per column.
constexpr float kFirstRowY = 385, kRowStep = 104, kHeaderY = 480;
constexpr float kNameX = -285, kNameWidth = 300;
constexpr float kEntryWidth = 176, kEntryHeight = 92, kEntryLabelWidth = 150;
constexpr float kEntryFontSize = 36;
constexpr float kColumnX[] = {-35, 158, 351};
constexpr const char* kColumnTitles[] = {"KEY", "2ND KEY", "PAD"};
constexpr const char* kColumnNames[] = {"Key", "Alt Key", "Pad"};

}  // namespace

void ControlsBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                            ScreensReferences& refs) {
    engine::SceneObject* screen = K::Screen("Controls Screen", canvas, animator);
    engine::SceneObject* panel =
        K::Panel("Controls Panel", screen, {K::kCenter, K::kCenter, {920, 1400}, {0, -50}})->sceneObject();
    K::LabelStyle title;
    title.fontSize = 100;
    K::Label("Controls Title", panel, "CONTROLS", {K::kCenter, K::kCenter, {800, 130}, {0, 575}}, title);

    K::LabelStyle header;
    header.fontSize = 32;
    header.color = K::kBlueLip;
    for (int c = 0; c < 3; ++c)
        K::Label(std::string(kColumnNames[c]) + " Header", panel, kColumnTitles[c],
                 {K::kCenter, K::kCenter, {kEntryWidth, 50}, {kColumnX[c], kHeaderY}}, header);

    UIControls::Def def;
    def.entryLabelWidth = kEntryLabelWidth;
    def.entryFontSize = kEntryFontSize;
    // The component does not exist yet when the entries are made: their handlers reach it through this.
    auto target = std::make_shared<UIControls*>(nullptr);
    K::LabelStyle name;
    name.fontSize = 42;
    name.alignment = engine::TextAnchor::MiddleLeft;
    for (size_t row = 0; row < ControlBindings::kActions.size(); ++row) {
        const ControlBindings::Action action = ControlBindings::kActions[row];
        const std::string actionName(ControlBindings::ActionName(action));
        const float y = kFirstRowY - static_cast<float>(row) * kRowStep;
        K::Label(actionName + " Name", panel, actionName,
                 {K::kCenter, K::kCenter, {kNameWidth, 70}, {kNameX, y}}, name);
        for (int c = 0; c < 3; ++c) {
            const auto column = static_cast<Column>(c);
            engine::Button* entry = K::TextButton(
                actionName + " " + kColumnNames[c] + " Button", panel, K::ButtonLook::Secondary, "", "",
                {K::kCenter, K::kCenter, {kEntryWidth, kEntryHeight}, {kColumnX[c], y}}, kEntryFontSize);
            entry->onClick().AddListener([target, action, column] {
                if (*target) (*target)->Pick(action, column);
            });
            def.entries.push_back({action, column, entry, entry->GetComponentInChildren<engine::Text>()});
        }
    }

    K::LabelStyle status;
    status.fontSize = 34;
    status.weight = engine::FontWeight::Medium;
    def.statusText =
        K::Label("Controls Status", panel, "", {K::kCenter, K::kCenter, {860, 100}, {0, -345}}, status);

    engine::Button* reset =
        K::TextButton("Reset Controls Button", panel, K::ButtonLook::Danger, "RESET TO DEFAULTS", "restart",
                      {K::kCenter, K::kCenter, {720, 140}, {0, -460}}, 46);
    reset->onClick().AddListener([target] {
        if (*target) (*target)->ResetToDefaults();
    });
    UIController* ui = refs.controller;
    engine::Button* back = K::TextButton("Controls Back Button", panel, K::ButtonLook::Primary, "BACK",
                                         "back", {K::kCenter, K::kCenter, {720, 150}, {0, -610}}, 50);
    back->onClick().AddListener([ui] { ui->UIHide(); });
    def.otherButtons = {reset, back};

    refs.controls = screen->AddComponent<UIControls>(std::move(def));
    *target = refs.controls;
}

}  // namespace floe
