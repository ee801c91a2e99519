/*
 * Sets up a window, a save, a game controller and the screens for a test, then feeds them SDL
 * events and frames. The constructor fills _gameDef; a test may then write a save file or set
 * _beforeScreens, and both must happen before Build, which creates everything and runs the first
 * frame. After that the input helpers push events and call Tick so that a frame runs on them, and
 * Find and AddPlainScreen work on the references Build left in _refs.
 */
#include "tests/game/presentation/ui/ScreensFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/ui/UIAnimator.h"
#include "game/presentation/ui/UIController.h"
#include "scenes/PlayLinks.h"
#include "tests/support/SdlEvents.h"

namespace floe::test {

ScreensFixture::ScreensFixture() {
    _gameDef.warningColor = engine::Color::FromRgb(0xE5484D);
    _gameDef.currencyColorType = GameController::CurrencyColorType::SetToColor;
    _gameDef.currencyColor = engine::Color::FromRgb(0xF2A541);
    _gameDef.currencyRewardVideoAdRewardAmountType =
        GameController::CurrencyRewardVideoAdRewardAmountType::SetToAmount;
    _gameDef.currencyRewardVideoAdRewardAmount = 50;
}

void ScreensFixture::Build(const ScreensDef& def, int width, int height) {
    OpenWindow(width, height);
    // A fatal googletest assertion only leaves the function it stands in, so a failure inside
    // OpenWindow has to be checked for here to stop the build.
    if (HasFatalFailure()) return;

    {
        engine::Engine::ConstructionScope scope;
        AddLogAndSave();
        _game = engine::SceneObject::Create("Game Controller")->AddComponent<GameController>(_gameDef);
        AddWorld();

        if (_beforeScreens) _beforeScreens();
        _refs = BuildScreens(def);
        // The links take views that BuildScreens has just created, so this comes after it, yet
        // before the first Tick.
        _game->links() = GameLinks(_refs.coinView, _refs.scoreView);
    }
    Tick();
}

int ScreensFixture::CountInLog(const std::string& message) const {
    int n = 0;
    // Counts whole messages that are equal to the text; a message that merely contains it does not
    // count.
    for (const std::string& m : LogMessages())
        if (m == message) ++n;
    return n;
}

engine::SceneObject* ScreensFixture::Find(const std::string& name) const {
    // The controller's own subtree is searched first, so a screen's object wins over one of the
    // same name elsewhere in the scene.
    engine::SceneObject* o = _refs.controller->sceneObject()->FindChild(name);
    if (!o) o = engine::SceneObject::Find(name);
    return o;
}

void ScreensFixture::PressKey(SDL_Scancode key) {
    // Press and release each get a Tick, so a frame runs between them.
    PushKey(key, true);
    Tick();
    PushKey(key, false);
    Tick();
}

void ScreensFixture::WindowEvent(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    SDL_PushEvent(&e);
    Tick();
}

void ScreensFixture::PressGamepadStart() {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 3;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    e.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    Tick();
    // SDL_PushEvent copies the event into the queue, so the same struct can be changed for the
    // release; which and button stay as they were in the press.
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Tick();
}

namespace {
class PlainScreen final : public UIScreen {
  public:
    explicit PlainScreen(UIType type) : UIScreen(type) {}
};
}  // namespace

UIScreen* ScreensFixture::AddPlainScreen(UIType type, const std::string& name) {
    engine::SceneObject* screen =
        engine::SceneObject::CreateWithRect(name + " Screen", _refs.canvas->sceneObject());
    screen->rectTransform()->Stretch();
    // Needs the currency bar to exist already, so call this only after Build.
    screen->SetSiblingIndex(Find("HUD Currency Bar")->GetSiblingIndex());
    engine::SceneObject::CreateWithRect(name + " Panel", screen)->rectTransform()->Stretch();
    UIAnimator::Def animator;
    animator.offscreenDistance = 2200;
    screen->AddComponent<UIAnimator>(animator);
    UIScreen* component = screen->AddComponent<PlainScreen>(type);
    // Works on a copy of the current references and hands it back, so the other screens stay
    // registered. Types other than Shop and Tutorial change no reference.
    UIController::Screens screens = _refs.controller->ScreenReferences();
    if (type == UIType::Shop) screens.uiShop = component;
    if (type == UIType::Tutorial) screens.uiTutorial = component;
    _refs.controller->SetScreens(screens);
    return component;
}

void ScreensFixture::WriteSave(SaveGameData data) {
    data.Version = engine::Application::version();
    // The version is filled in first because the digest is computed from the JSON of this data;
    // changing a field afterwards would leave the digest describing different contents.
    data.HashOfContents = SaveGameController::ContentDigest(data.ToJson());
    WriteFile(_dir.path() / "GameData.dat", data.ToJson());
}

void ScreensFixture::WriteTamperedSave(int32_t coins) {
    SaveGameData data;
    data.Version = engine::Application::version();
    data.Coin = coins;
    data.HashOfContents = std::string(64, '0');
    WriteFile(_dir.path() / "GameData.dat", data.ToJson());
}

}  // namespace floe::test
