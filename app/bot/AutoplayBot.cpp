/*
 * Plays the game through input of its own: it pushes mouse, finger and key events into SDL's
 * queue, and only the birth date's text fields are filled directly. Each Update first lets go of
 * last frame's press, then deals with an open ad, and then either plays the run or, after a pause
 * for thought, acts on the menu on top. _screenSince is the clock of that pause, restarted by
 * screen changes and by successful taps. In a run, PlayRun adds up goal, avoidance and dodging
 * into one joystick direction. The mouse and the joystick finger are never down together, so a tap
 * first lifts the finger.
 */
#include "app/bot/AutoplayBot.h"

#include <SDL.h>

#include <cmath>

#include "engine/ads/DesktopAds.h"
#include "engine/ads/DesktopAdsOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/EnemyView.h"
#include "game/play/gameplay/IceCrack.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/gameplay/SnowballView.h"
#include "game/play/gameplay/Snowpile.h"
#include "game/play/input/CorvaneJoystick.h"
#include "game/play/input/InputController.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UICredits.h"
#include "game/presentation/ui/UIGame.h"
#include "game/presentation/ui/UIGameOver.h"
#include "game/presentation/ui/UIInfo.h"
#include "game/presentation/ui/UIMainMenu.h"
#include "game/presentation/ui/UIOptions.h"
#include "game/presentation/ui/UIPause.h"
#include "game/presentation/ui/UIScreen.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"
#include "game/presentation/ui/UIShop.h"
#include "game/presentation/ui/UITutorial.h"

namespace floe {

namespace {

using engine::SceneObject;
using engine::Vector2;

constexpr SDL_TouchID kBotTouch = 4242;
constexpr float kSnowballSpeedGuess = 6.5f;  // only for leading a moving penguin
// The floe's outline for EdgeValue: half its width and height, and an exponent that, being above
// 2, squares off the corners an ellipse would have. A point at half the half-width, with y = 0,
// has the value 0.5 to the power 2.8, about 0.14.
constexpr float kFloeHalfWidth = 6.45f;
constexpr float kFloeHalfHeight = 10.35f;
constexpr float kFloeShapeExponent = 2.8f;
// A visit to the shop ends after this long (real seconds), whatever is left to buy.
constexpr double kShopVisitSeconds = 30;

Vector2 XY(engine::Vector3 v) {
    return {v.x, v.y};
}

// Depth first, the root included. An inactive object hides its whole branch, so a match is
// something active in the scene. A null root gives null, which lets callers pass a failed lookup
// straight in.
SceneObject* FindUnder(SceneObject* root, const std::string& name) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    if (root->name() == name) return root;
    for (SceneObject* c : root->children())
        if (SceneObject* hit = FindUnder(c, name)) return hit;
    return nullptr;
}

// Gives null for a screen that does not exist yet and for types not listed; Tap then falls back to
// a search of the whole scene.
SceneObject* ScreenObject(UIType type) {
    UIController* ui = UIController::Instance();
    if (!ui) return nullptr;
    auto object = [](const engine::Component* c) { return c ? c->sceneObject() : nullptr; };
    switch (type) {
        case UIType::Game:
            return object(ui->UIGame());
        case UIType::MainMenu:
            return object(ui->UIMainMenu());
        case UIType::Options:
            return object(ui->UIOptions());
        case UIType::Controls:
            return object(ui->UIControls());
        case UIType::Credits:
            return object(ui->UICredits());
        case UIType::Shop:
            return object(ui->UIShop());
        case UIType::Pause:
            return object(ui->UIPause());
        case UIType::GameOver:
            return object(ui->UIGameOver());
        case UIType::Tutorial:
            return object(ui->UITutorial());
        case UIType::Confirm:
            return object(ui->UIConfirm());
        case UIType::Info:
            return object(ui->UIInfo());
        case UIType::Privacy:
            // This screen is looked up by its name in the scene and not through the UIController.
            return SceneObject::Find("Privacy Screen");
        default:
            return nullptr;
    }
}

// Takes window coordinates, rounded to whole pixels. Motion and button events keep their position
// in different members of the SDL_Event union, hence the two branches.
void PushMouse(Uint32 type, Vector2 window) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(std::lround(window.x));
        e.motion.y = static_cast<Sint32>(std::lround(window.y));
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(window.x));
        e.button.y = static_cast<Sint32>(std::lround(window.y));
    }
    SDL_PushEvent(&e);
}

// Coordinates are fractions of the window, as SDL's finger events carry them. The touch and finger
// ids are the same in every call, so down, motion and up read as one finger.
void PushFinger(Uint32 type, Vector2 normalized) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kBotTouch;
    e.tfinger.fingerId = 1;
    e.tfinger.x = normalized.x;
    e.tfinger.y = normalized.y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

// How deep into the floe a point is: 0 at the centre, 1 on the water's edge.
float EdgeValue(Vector2 p) {
    return std::pow(std::fabs(p.x / kFloeHalfWidth), kFloeShapeExponent) +
           std::pow(std::fabs(p.y / kFloeHalfHeight), kFloeShapeExponent);
}

// The element type of the list decides what is searched for: Collect(_cracks) finds the IceCrack
// objects.
template <class T>
void Collect(std::vector<T*>& out) {
    out.clear();
    engine::Engine::Current()->FindObjectsOfType(out);
}

}  // namespace

void AutoplayBot::Awake() {
    if (!ClaimInstance()) return;
    // PlayRun fills both lists only up to their capacity, so this reservation also sets how many
    // penguins it can remember.
    _lastEnemies.reserve(16);
    _lastEnemyPositions.reserve(16);
}

// ---- hands ---------------------------------------------------------------------------------------------

bool AutoplayBot::TapButton(engine::Selectable* button) {
    if (!button || !button->IsInteractable() || !button->rectTransform()) return false;
    // One hand at a time: a finger still on the joystick keeps the mouse from counting, so lift it and
    // tap on the next frame.
    if (_stickDown) {
        ReleaseStick();
        return false;
    }
    // The layout position is in view coordinates, while SDL's mouse events are in window
    // coordinates; the letterbox converts between them.
    Vector2 view = XY(button->rectTransform()->position());
    Vector2 window = engine::Input::letterbox().ViewToWindow(view);
    // The pointer moves onto the button before it presses. The release follows from ReleasePointer
    // at the start of the next Update, at the position kept in _pointerAt.
    PushMouse(SDL_MOUSEMOTION, window);
    PushMouse(SDL_MOUSEBUTTONDOWN, window);
    _pointerDown = true;
    _pointerAt = window;
    ++_taps;
    // True means that the press was sent, not that the button has acted on it.
    return true;
}

// Looks in the screen on top first, so a name that several screens use finds the button on show.
// False covers a missing button, a disabled one and a joystick that had to be lifted first;
// callers simply try again later.
bool AutoplayBot::Tap(const std::string& buttonName) {
    UIController* ui = UIController::Instance();
    if (!ui) return false;
    SceneObject* screen = ScreenObject(ui->ActiveUI());
    SceneObject* target = FindUnder(screen, buttonName);
    if (!target) target = SceneObject::Find(buttonName);
    return target && TapButton(target->GetComponent<engine::Selectable>());
}

void AutoplayBot::ReleasePointer() {
    if (!_pointerDown) return;
    PushMouse(SDL_MOUSEBUTTONUP, _pointerAt);
    _pointerDown = false;
}

// Only the direction counts, not its length: the finger goes to a fixed distance from the centre.
// A direction of almost no length lifts the finger, so Steer({}) means stand still.
void AutoplayBot::Steer(Vector2 direction) {
    InputController* input = InputController::Instance();
    CorvaneJoystick* stick = input ? input->PrimaryJoystick() : nullptr;
    if (!stick || !stick->rectTransform() || direction.SqrMagnitude() < 1e-6f) {
        ReleaseStick();
        return;
    }
    Vector2 centre = XY(stick->rectTransform()->position());
    const JoystickConfiguration* config = stick->Configuration();
    // Four fifths of the knob's travel, so the finger stays inside its radius; 20 stands in when
    // there is no configuration.
    float reach = config ? config->KnobMovementRadiusInPixels * 0.8f : 20.0f;
    Vector2 at = centre + direction.Normalized() * reach;
    Vector2 normalized = engine::Input::letterbox().ViewToNormalized(at);
    // The first call puts the finger down already off centre, and later calls drag it.
    PushFinger(_stickDown ? SDL_FINGERMOTION : SDL_FINGERDOWN, normalized);
    _stickDown = true;
    // Kept so that the finger is lifted where it last was.
    _stickAt = normalized;
}

void AutoplayBot::ReleaseStick() {
    if (!_stickDown) return;
    PushFinger(SDL_FINGERUP, _stickAt);
    _stickDown = false;
}

void AutoplayBot::PressKey(int scancode) {
    // An action without a key gives SDL_SCANCODE_UNKNOWN from BoundKey, and nothing is pressed.
    if (scancode == SDL_SCANCODE_UNKNOWN) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    SDL_PushEvent(&e);
    // Update sends the matching key-up on the next frame.
    _keyUp = scancode;
}

// The first filled slot wins, since an action's list of keys may have empty ones.
int AutoplayBot::BoundKey(ControlBindings::Action action) {
    // A data folder kept from one session to the next may hold the player's own controls.
    for (SDL_Scancode key : InputController::CurrentBindings().Of(action).keys)
        if (key != SDL_SCANCODE_UNKNOWN) return key;
    return SDL_SCANCODE_UNKNOWN;
}

// Returns true as long as an ad is open, and Update then does nothing else that frame, so no tap
// meant for a screen below lands on the ad.
bool AutoplayBot::WatchFullScreenAd() {
    auto* ads = engine::Engine::Current()->FindObjectOfType<engine::DesktopAds>();
    const engine::DesktopAdsOverlay* overlay = ads ? &ads->overlay() : nullptr;
    if (!overlay || !overlay->isOpen()) return false;
    ReleaseStick();
    // Watch to the end, then close it with its own button.
    if (overlay->closable() && engine::Time::unscaledTime() - _screenSince > _def.thinkSeconds) {
        engine::Rect close = overlay->CloseButtonRect(
            {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
        Vector2 window = engine::Input::letterbox().ViewToWindow(close.center());
        PushMouse(SDL_MOUSEMOTION, window);
        PushMouse(SDL_MOUSEBUTTONDOWN, window);
        _pointerDown = true;
        _pointerAt = window;
        // Restarting the clock spaces out the taps: if the ad is still open, the next one waits
        // thinkSeconds again.
        _screenSince = engine::Time::unscaledTime();
    }
    return true;
}

// ---- the frame -----------------------------------------------------------------------------------------

void AutoplayBot::Update() {
    // Let go of whatever was pressed last frame: a tap is a press and a release.
    ReleasePointer();
    // Comes before the early returns below, so a key does not stay down when the controllers are
    // missing or an ad opens. -1 means that no key is held.
    if (_keyUp >= 0) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(_keyUp);
        SDL_PushEvent(&e);
        _keyUp = -1;
    }

    UIController* ui = UIController::Instance();
    WorldController* world = WorldController::Instance();
    if (!ui || !world) return;
    if (WatchFullScreenAd()) return;

    const int state = static_cast<int>(world->CurrentGameState());
    // Counts on the change into GameOver only, since the state stays the same for many frames.
    // _runsEnded grows for the whole session, while _runsSinceMenu starts again whenever Play is
    // tapped in the main menu.
    if (state != _lastState && world->CurrentGameState() == GameStateType::GameOver) {
        ++_runsEnded;
        ++_runsSinceMenu;
    }
    if (state != _lastState && world->CurrentGameState() == GameStateType::GamePlaying)
        _runStart = engine::Time::time();
    // Must come after both comparisons above, which need the previous frame's state.
    _lastState = state;

    const int screen = static_cast<int>(ui->ActiveUI());
    if (screen != _lastScreen) {
        _lastScreen = screen;
        // Real time, so the pause for thought also passes while game time stands still.
        _screenSince = engine::Time::unscaledTime();
        _tutorialStep = 0;
        if (ui->ActiveUI() != UIType::Game) ReleaseStick();
    }
    if (ui->ActiveUI() == UIType::Game) {
        PlayRun();
        return;
    }
    // The tutorial's steering page is the one menu that wants the joystick held.
    if (ui->ActiveUI() != UIType::Tutorial) ReleaseStick();
    if (engine::Time::unscaledTime() - _screenSince < _def.thinkSeconds) return;
    OnMenuScreens();
}

void AutoplayBot::OnMenuScreens() {
    UIController* ui = UIController::Instance();
    const double now = engine::Time::unscaledTime();
    // Wraps a tap so that only a successful one restarts the wait; a failed one is tried again on
    // the next frame.
    auto tapped = [&](bool ok) {
        // Give each screen time to answer before tapping again.
        if (ok) _screenSince = now;
        return ok;
    };
    switch (ui->ActiveUI()) {
        case UIType::Privacy:
            PassPrivacyGate();
            break;
        case UIType::MainMenu:
            // The first visit goes straight to Play, as no run has ended yet. After a run come the
            // tour's two taps, one per visit to this branch, then the shop if something is
            // affordable, then Play.
            if (!_menuTourDone && _runsEnded > 0) {
                // Once per session: a look at the options and the credits.
                tapped(Tap(_tourStep == 0 ? "Options Button" : "Credits Button"));
                ++_tourStep;
                if (_tourStep >= 2) _menuTourDone = true;
            } else if (_runsEnded > 0 && AffordableScarf() >= 0 && !_shopVisitedThisMenu) {
                // Keeps the bot from going straight back into the shop when it returns with coins
                // left. The Play branch clears it for the next visit.
                _shopVisitedThisMenu = true;
                _shopEnteredAt = engine::Time::unscaledTime();
                // -1 means nothing bought yet, so InShop begins by looking for something to buy.
                _boughtThisVisit = -1;
                tapped(Tap("Shop Button"));
            } else {
                _shopVisitedThisMenu = false;
                _runsSinceMenu = 0;
                tapped(Tap("Play Button"));
            }
            break;
        case UIType::Options:
            tapped(Tap("Back Button"));
            break;
        case UIType::Controls:
            tapped(Tap("Controls Back Button"));
            break;
        case UIType::Credits:
            tapped(Tap("Credits Back Button") || Tap("Back Button"));
            break;
        case UIType::Shop:
            InShop();
            break;
        case UIType::Pause:
            tapped(Tap("Resume Button"));
            break;
        case UIType::GameOver:
            // With runsPerMenuVisit at 3, the first two runs end in Play Again and the third goes
            // home to the menu.
            if (_runsSinceMenu >= _def.runsPerMenuVisit)
                tapped(Tap("Game Over Home Button"));
            else
                tapped(Tap("Play Again Button"));
            break;
        case UIType::Tutorial:
            InTutorial();
            break;
        case UIType::Confirm:
            tapped(Tap("No Button"));
            break;
        case UIType::Info:
            tapped(Tap("OK Button"));
            break;
        default:
            break;
    }
}

// Takes the first item in index order that is not owned and whose price the coins cover, or -1 if
// there is none or a controller is missing. A price equal to the coins is affordable.
int AutoplayBot::AffordableScarf() const {
    SaveGameController* save = SaveGameController::Instance();
    AssetController* assets = AssetController::Instance();
    if (!save || !assets) return -1;
    const SaveGameData& d = save->SaveGameData();
    for (int i = 0; i < kShopItemCount; ++i)
        if (!d.OwnShopItemArray[static_cast<size_t>(i)] &&
            assets->ShopItem(ShopItemFromIndex(i)).Price <= d.Coin)
            return i;
    return -1;
}

// One step per call. _gateStep moves on only when its step worked, so a list that has not opened
// yet is tried again.
void AutoplayBot::PassPrivacyGate() {
    // An adult's birth date: May, the 12th, 1990; the month from its list, the numbers typed in.
    const double now = engine::Time::unscaledTime();
    auto typeInto = [](const char* field, const char* text) {
        SceneObject* o = SceneObject::Find(field);
        auto* input = o ? o->GetComponent<engine::InputField>() : nullptr;
        if (!input) return false;
        // The text is set between activating and deactivating the field, as an edit would go,
        // without key events.
        input->ActivateInputField();
        input->SetText(text);
        input->DeactivateInputField();
        return true;
    };
    switch (_gateStep) {
        case 0:
            if (Tap("Month Dropdown")) ++_gateStep;
            break;
        case 1:
            // The list's items count from zero, so May is item 4.
            if (Tap("Item 4")) ++_gateStep;
            break;
        case 2:
            if (typeInto("Year Input Field", "1990")) ++_gateStep;
            break;
        case 3:
            if (typeInto("Day Input Field", "12")) ++_gateStep;
            break;
        default:
            // Back to the first step, so that if the gate is still there the whole date is entered
            // again.
            if (Tap("Submit Button")) _gateStep = 0;
            break;
    }
    // Set whether or not the step worked, so every attempt is thinkSeconds apart.
    _screenSince = now;
}

// Each call takes one step at most: leave, turn a page, wait for the glide or tap the card. A new
// scarf takes two rounds unless buying also puts it on: one tap buys it, and as long as it is not
// the equipped one the same card is chosen again.
void AutoplayBot::InShop() {
    // Buy the cheapest scarf the coins reach and wear it, as often as the coins allow; then leave. The
    // cards are pages of a view one card wide, so the bot pages to a card before it taps it.
    const double now = engine::Time::unscaledTime();
    SaveGameController* save = SaveGameController::Instance();
    auto* shop = dynamic_cast<UIShop*>(UIController::Instance()->UIShop());
    UIScrollRectSnapScroll* pages = shop ? shop->ScrollRectSnapScroll() : nullptr;
    // Wear what was just bought before buying the next.
    int card =
        save && _boughtThisVisit >= 0 && save->SaveGameData().CurrentEquippedShopItem != _boughtThisVisit
            ? _boughtThisVisit
            : AffordableScarf();
    // A card of -1 means there is nothing to wear or buy. The time limit also ends a visit in
    // which a purchase or a page turn never takes effect.
    if (card < 0 || !pages || now - _shopEnteredAt > kShopVisitSeconds) {
        if (Tap("Shop Back Button")) _screenSince = now;
        return;
    }
    // One page per tap, with a wait between them: from page 0 to card 2 takes two taps.
    if (pages->CurrentPage() != card) {
        if (Tap(pages->CurrentPage() < card ? "Shop Next Page Button" : "Shop Previous Page Button"))
            _screenSince = now;
        return;
    }
    // Cards are named from 1, so card 0 is "Shop Item (1)".
    SceneObject* cardObject =
        FindUnder(ScreenObject(UIType::Shop), "Shop Item (" + std::to_string(card + 1) + ")");
    SceneObject* view = FindUnder(ScreenObject(UIType::Shop), "Shop Item Scroll View");
    if (!cardObject || !view) return;
    // Wait for the glide to bring the card into the middle of the view.
    Vector2 offset = XY(cardObject->transform().position()) - XY(view->transform().position());
    // Returns without touching the clock, so the position is checked again on the next frame.
    if (offset.Magnitude() > 2.0f) return;
    // Read before the tap, to tell a purchase from putting on a scarf already owned.
    const bool owned = save && save->SaveGameData().OwnShopItemArray[static_cast<size_t>(card)];
    if (TapButton(cardObject->GetComponent<engine::Selectable>())) {
        if (!owned) _boughtThisVisit = card;
        _screenSince = now;
    }
}

void AutoplayBot::InTutorial() {
    // Do what each page asks (steer, or tap its practice button), then step on; play on the last page.
    const double now = engine::Time::unscaledTime();
    // Forty calls turning 0.3 radians each make 12 radians, almost two full circles, so every
    // direction of the stick gets used.
    if (_tutorialStep < 40) {
        Steer({std::cos(_tutorialStep * 0.3f), std::sin(_tutorialStep * 0.3f)});
        ++_tutorialStep;
        return;
    }
    // TapButton presses nothing while the finger is down, so it is lifted here and the buttons are
    // tried on the next call.
    if (_stickDown) {
        ReleaseStick();
        return;
    }
    _screenSince = now;
    // A button that is hidden or not interactable fails the tap, and the code goes on to the
    // page's practice button.
    if (Tap("Tutorial Play Button") || Tap("Next Page Button")) {
        _tutorialStep = 0;
        return;
    }
    // The practice button of the page on show (the other pages' sit off to the side).
    UIController* ui = UIController::Instance();
    auto* tutorial = ui ? dynamic_cast<UITutorial*>(ui->UITutorial()) : nullptr;
    SceneObject* page =
        tutorial && tutorial->TutorialPageContainer()
            ? tutorial->TutorialPageContainer()->GetChild(tutorial->CurrentTutorialPageIndex())
            : nullptr;
    for (const char* practice : {"Tutorial Throw Button", "Tutorial Slide Button"})
        if (SceneObject* b = FindUnder(page, practice))
            if (TapButton(b->GetComponent<engine::Selectable>())) return;
    _tutorialStep = 0;  // not done yet: steer a little more
}

// ---- play ----------------------------------------------------------------------------------------------

Vector2 AutoplayBot::Avoidance(Vector2 p) const {
    Vector2 push{};
    // The water: the nearer the edge, the harder back towards the middle.
    float edge = EdgeValue(p);
    const float safe = 0.45f;
    // No push up to 0.45, which along the x axis is about three quarters of the way to the water.
    // At the edge it is (1 - 0.45) * 5 = 2.75, enough to outweigh a goal of length 1.
    if (edge > safe) push += (-p).Normalized() * ((edge - safe) * 5.0f);
    // Open holes, and weak ice that would crack further underfoot.
    for (IceCrack* crack : _cracks) {
        Vector2 away = p - XY(crack->transform().position());
        float d = away.Magnitude();
        // Stage 2 and above repels strongly and from further off: at distance 1.0 from stage 2 the
        // push is (1.4 - 1.0) * 5 = 2. Below that it stays under 1.15 * 0.6 = 0.69, so a full goal
        // can still lead across weak ice.
        float danger = crack->CrackStage() >= 2 ? (crack->CrackStage() == 2 ? 1.4f : 1.9f) : 1.15f;
        float weight = crack->CrackStage() >= 2 ? 5.0f : 0.6f;
        if (d < danger) push += away.Normalized() * ((danger - d) * weight);
    }
    return push;
}

// Sums a sideways push for each snowball that will pass close by soon. imminent is reset first, so
// it is valid after the early returns too.
Vector2 AutoplayBot::DodgeSnowballs(Vector2 p, bool& imminent) const {
    imminent = false;
    Vector2 dodge{};
    WorldController* world = WorldController::Instance();
    if (!world || !world->AmmoContainer()) return dodge;
    for (SceneObject* o : world->AmmoContainer()->children()) {
        if (!o->activeInHierarchy() || o->layer() == 6) continue;
        auto* ball = o->GetComponent<SnowballView>();
        if (!ball) continue;
        Vector2 u = XY(ball->Direction());
        float speed = ball->MoveSpeed();
        if (u.SqrMagnitude() < 1e-6f || speed <= 0) continue;
        Vector2 rel = p - XY(o->transform().position());
        // How far the ball flies until it is closest to the penguin; negative when it has already
        // passed.
        float along = Vector2::Dot(rel, u);
        float t = along / speed;
        // Leaves out balls flying away and those more than 1.4 s from their closest point.
        if (t <= 0 || t > 1.4f) continue;
        // What is left of the offset across the flight line: its length is the distance of the
        // miss, and it points from the line to the penguin, the shorter way out.
        Vector2 miss = rel - u * along;
        float missDistance = miss.Magnitude();
        if (missDistance > 1.0f) continue;
        // On a nearly direct hit the miss has no usable direction, so the penguin steps at a right
        // angle to the flight.
        Vector2 side = missDistance > 0.05f ? miss / missDistance : Vector2{-u.y, u.x};
        // Stronger for closer and sooner balls: a miss of 0.2 in 0.8 s gives 0.8 * 3 / 1.05, about
        // 2.3. The added 0.25 keeps the push finite as t nears zero.
        dodge += side * ((1.0f - missDistance) * 3.0f / (t + 0.25f));
        if (t < 0.35f && missDistance < 0.5f) imminent = true;
    }
    return dodge;
}

// The lowest score wins, and null means that no living penguin is on the floe.
EnemyView* AutoplayBot::PickTarget(Vector2 p) const {
    WorldController* world = WorldController::Instance();
    if (!world || !world->EnemyContainer()) return nullptr;
    EnemyView* best = nullptr;
    float bestScore = 1e9f;
    for (SceneObject* o : world->EnemyContainer()->children()) {
        if (!o->activeInHierarchy()) continue;
        auto* enemy = o->GetComponent<EnemyView>();
        if (!enemy || enemy->IsDead()) continue;
        float d = (XY(o->transform().position()) - p).Magnitude();
        // A charging kamikaze matters most; otherwise the nearest penguin.
        float score = d - (enemy->EnemyType() == EnemyType::Kamikaze ? 2.5f : 0.0f);
        if (score < bestScore) {
            bestScore = score;
            best = enemy;
        }
    }
    return best;
}

void AutoplayBot::PlayRun() {
    WorldController* world = WorldController::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!world || !player || world->CurrentGameState() != GameStateType::GamePlaying) {
        ReleaseStick();
        return;
    }
    // Searched for only while the list is empty, which spares a search of the scene on later
    // frames.
    if (_cracks.empty()) Collect(_cracks);
    if (_piles.empty()) Collect(_piles);

    // Once, early in the first run: a pause and a resume, as a player checking the pause screen.
    // The tap waits a frame while the thumb leaves the joystick, so it counts only once it is made.
    if (!_pausedOnce && engine::Time::time() - _runStart > 3.0f) {
        _pausedOnce = Tap("Pause Button");
        return;
    }

    const Vector2 p = XY(player->transform().position());
    Vector2 goal{};
    Vector2 aim{};
    float targetDistance = 1e9f;

    // Snowballs first when out of them, fish and hearts when they are close.
    Snowpile* pile = nullptr;
    float pileDistance = 1e9f;
    for (Snowpile* s : _piles) {
        // An empty pile is no goal. If all are empty, pile stays null.
        if (s->_snowballCount <= 0) continue;
        float d = (XY(s->transform().position()) - p).Magnitude();
        if (d < pileDistance) {
            pileDistance = d;
            pile = s;
        }
    }
    SceneObject* drop = nullptr;
    float dropDistance = 1e9f;
    if (world->DropsContainer()) {
        for (SceneObject* o : world->DropsContainer()->children()) {
            if (!o->activeInHierarchy()) continue;
            bool heart = o->CompareTag("HeartDrop");
            // A heart is worth nothing at full health, so it must not draw the bot away from a
            // fish.
            if (heart && player->CurrentHealth() >= player->MaxHealth()) continue;
            float d = (XY(o->transform().position()) - p).Magnitude();
            // A head start for hearts: one 6 units away counts as 4 and so passes the 4.5 limit
            // below, where a fish at 6 would not.
            if (heart) d -= 2.0f;
            // Drops near the water are left alone; on the x axis 0.7 is about 88 percent of the
            // way to the edge.
            if (d < dropDistance && EdgeValue(XY(o->transform().position())) < 0.7f) {
                dropDistance = d;
                drop = o;
            }
        }
    }

    EnemyView* target = PickTarget(p);
    if (target) {
        Vector2 at = XY(target->transform().position());
        // Lead a walking penguin: where it will be when the snowball gets there.
        Vector2 velocity{};
        for (size_t i = 0; i < _lastEnemies.size(); ++i)
            if (_lastEnemies[i] == target && engine::Time::deltaTime() > 0)
                velocity = (at - _lastEnemyPositions[i]) / engine::Time::deltaTime();
        targetDistance = (at - p).Magnitude();
        // For a penguin 6.5 units away, walking 1 unit a second, the flight takes 1 s, so the aim
        // is 1 unit ahead of it.
        Vector2 aimPoint = at + velocity * (targetDistance / kSnowballSpeedGuess);
        aim = (aimPoint - p).Normalized();
    }
    // Remember where every penguin was, for next frame's lead (no allocation once warm).
    _lastEnemies.clear();
    _lastEnemyPositions.clear();
    if (world->EnemyContainer())
        for (SceneObject* o : world->EnemyContainer()->children()) {
            // Stops at the reserved capacity; penguins beyond it are just aimed at without a lead.
            if (!o->activeInHierarchy() || _lastEnemies.size() >= _lastEnemies.capacity()) continue;
            // Both lists grow together, so the same index means the same penguin in each.
            _lastEnemies.push_back(o->GetComponent<EnemyView>());
            _lastEnemyPositions.push_back(XY(o->transform().position()));
        }

    // With one snowball left, a pile within 3 units is still worth the detour. When out of
    // snowballs with no filled pile, the goal stays zero and only avoidance and dodging move the
    // bot.
    if (player->CurrentAmmo() == 0 || (player->CurrentAmmo() <= 1 && pileDistance < 3.0f)) {
        if (pile) goal = (XY(pile->transform().position()) - p).Normalized();
    } else if (drop && dropDistance < 4.5f) {
        goal = (XY(drop->transform().position()) - p).Normalized();
    } else if (target) {
        if (targetDistance > 6.0f)
            goal = aim;  // close in
        else if (targetDistance < 2.6f && target->EnemyType() == EnemyType::Kamikaze)
            goal = -aim;  // back off from a charge, turning to face it for the throw below
        else
            goal = aim * 0.6f;  // step towards it so the character faces it
    }

    bool imminent = false;
    Vector2 dodge = DodgeSnowballs(p, imminent);
    // Steer ignores the length of the sum, so the lengths here are weights: a goal of 0.6 gives
    // way to a push sooner than one of length 1, and dodging counts double.
    Vector2 steer = goal + Avoidance(p) + dodge * 2.0f;
    // Facing follows walking, so to throw the bot turns by walking towards the aim for a frame.
    const float now = engine::Time::time();
    // The penguin's facing is its transform's up axis.
    Vector2 facing = XY(player->transform().up());
    bool canThrow = target && player->CurrentAmmo() > 0 && !player->IsSliding() &&
                    targetDistance < _def.throwRange && now - _lastThrow > _def.throwInterval;
    // While a snowball threatens strongly, dodging goes first and the throw waits.
    if (canThrow && dodge.SqrMagnitude() < 0.5f) {
        // Rounding can put the dot product of two unit vectors just above 1, where acos gives NaN;
        // the clamp prevents that.
        float angle = std::acos(std::clamp(Vector2::Dot(facing, aim), -1.0f, 1.0f)) * engine::kRad2Deg;
        if (angle <= _def.aimToleranceDegrees) {
            PressKey(BoundKey(ControlBindings::Action::Throw));
            _lastThrow = now;
        } else if (Vector2::Dot(steer, aim) > -0.2f) {
            // Replaces avoidance too, so it is done only when the aim does not run clearly against
            // the steering.
            steer = aim;  // turn to it
        }
    }
    // A snowball about to land: slide out of the way if the slide goes somewhere safe.
    if (imminent && player->SlideTimerCooldown() <= 0 && !player->IsSliding()) {
        // The slide is judged by a point 2.5 units ahead in the facing direction, which must lie
        // well inside the floe, with an edge value under 0.6.
        Vector2 slideTo = p + facing * 2.5f;
        if (EdgeValue(slideTo) < 0.6f) PressKey(BoundKey(ControlBindings::Action::Slide));
    }
    // A sum shorter than 0.2 is treated as no wish to move and lifts the finger, which avoids
    // jitter from small pushes that nearly cancel out.
    Steer(steer.SqrMagnitude() > 0.04f ? steer : Vector2{});
}

}  // namespace floe
