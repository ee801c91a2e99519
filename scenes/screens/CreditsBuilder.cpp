#include "scenes/screens/CreditsBuilder.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/Text.h"
#include "game/presentation/ui/UICredits.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

constexpr const char* kDeveloperLine = "Corvane\nGame design, code and art";
constexpr const char* kLibraries =
    "SDL2, SDL2_ttf and SDL2_image\nBox2D physics\nOpenAL Soft and libsndfile\nlibrsvg, litehtml and "
    "libcurl\n"
    "nlohmann-json, OpenSSL and fmt";
constexpr const char* kFont = "Quicksand by Andrew Paglinawan\nSIL Open Font License";

}  // namespace

void CreditsBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                           ScreensReferences& refs) {
    using K = ScreenKit;
    engine::SceneObject* screen = K::Screen("Credits Screen", canvas, animator);
    engine::SceneObject* panel =
        K::Panel("Credits Panel", screen, {K::kCenter, K::kCenter, {920, 1400}, {0, -50}})->sceneObject();

    K::LabelStyle title;
    title.fontSize = 100;
    K::Label("Credits Title", panel, "CREDITS", {K::kCenter, K::kCenter, {800, 130}, {0, 575}}, title);
    K::LabelStyle game;
    game.fontSize = 40;
    game.weight = engine::FontWeight::Medium;
    K::Label("Game Line", panel, "Floe Fight v" + engine::Application::version(),
             {K::kCenter, K::kCenter, {800, 56}, {0, 490}}, game);

    K::LabelStyle heading;
    heading.fontSize = 50;
    heading.color = K::kBlueLip;
    K::LabelStyle body;
    body.fontSize = 40;
    body.weight = engine::FontWeight::Medium;
    body.alignment = engine::TextAnchor::UpperCenter;

    engine::Text* developerTitle = K::Label("Developer Title", panel, "Developer",
                                            {K::kCenter, K::kCenter, {800, 70}, {0, 395}}, heading);
    engine::Text* android = K::Label("Android Developer Text", panel, kDeveloperLine,
                                     {K::kCenter, K::kCenter, {800, 110}, {0, 295}}, body);
    engine::Text* ios = K::Label("iOS Developer Text", panel, kDeveloperLine,
                                 {K::kCenter, K::kCenter, {800, 110}, {0, 295}}, body);

    K::Label("Libraries Title", panel, "Made with", {K::kCenter, K::kCenter, {800, 70}, {0, 175}}, heading);
    K::Label("Libraries Text", panel, kLibraries, {K::kCenter, K::kCenter, {800, 260}, {0, 5}}, body);
    K::Label("Font Title", panel, "Font", {K::kCenter, K::kCenter, {800, 70}, {0, -185}}, heading);
    K::Label("Font Text", panel, kFont, {K::kCenter, K::kCenter, {800, 110}, {0, -280}}, body);

    UIController* ui = refs.controller;
    engine::Button* back = K::TextButton("Credits Back Button", panel, K::ButtonLook::Primary, "BACK", "back",
                                         {K::kCenter, K::kCenter, {720, 150}, {0, -585}}, 50);
    back->onClick().AddListener([ui] { ui->UIHide(); });

    engine::SelectionScope::Def keys;
    keys.firstSelected = back->sceneObject();
    screen->AddComponent<engine::SelectionScope>(keys);
    refs.credits = screen->AddComponent<UICredits>(UICredits::Def{developerTitle, android, ios});
}

}  // namespace floe
