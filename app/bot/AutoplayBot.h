#pragma once
// A bot that plays the game the way a fair player would, through the same doors a player uses: it taps
// buttons and drags the on-screen joystick with real pointer and touch events, and presses the throw and
// slide keys. It passes the age gate with an adult birth date, plays the tutorial through, plays runs
// (collects snowballs, aims and throws at penguins, dodges their snowballs, keeps off the water and the
// holes, picks up fish and hearts), visits the menus once, and buys and wears scarves it can afford.
//
// `--autoplay` adds it to the game scene.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "game/play/input/ControlBindings.h"

namespace engine {
class Selectable;
}

namespace floe {

class EnemyView;
class IceCrack;
class Snowpile;

class AutoplayBot final : public engine::Singleton<AutoplayBot> {
  public:
    struct Def {
        // How long the bot looks at a screen before it taps (real seconds), like a person reading it.
        float thinkSeconds = 0.45f;
        // The furthest a penguin may be for a throw, and how close to the aim the facing must be.
        float throwRange = 7.5f;
        float aimToleranceDegrees = 7.0f;
        float throwInterval = 0.3f;
        // Keep this far inside the floe's edge.
        float edgeMargin = 1.4f;
        // Runs between visits to the main menu (and the shop).
        int runsPerMenuVisit = 3;
    };
    AutoplayBot() = default;
    explicit AutoplayBot(Def def) : _def(def) {}

    int RunsEnded() const { return _runsEnded; }
    int TapsMade() const { return _taps; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    // ---- hands
    bool Tap(const std::string& buttonName);
    bool TapButton(engine::Selectable* button);
    void ReleasePointer();
    void Steer(engine::Vector2 direction);
    void ReleaseStick();
    // Nothing for SDL_SCANCODE_UNKNOWN.
    void PressKey(int scancode);
    // The first key bound to the action, or SDL_SCANCODE_UNKNOWN.
    static int BoundKey(ControlBindings::Action action);
    // True while a full-screen ad covers the game (watched, then closed).
    bool WatchFullScreenAd();
    // ---- screens
    void OnMenuScreens();
    void PassPrivacyGate();
    void InShop();
    void InTutorial();
    // ---- play
    void PlayRun();
    engine::Vector2 Avoidance(engine::Vector2 p) const;
    engine::Vector2 DodgeSnowballs(engine::Vector2 p, bool& imminent) const;
    EnemyView* PickTarget(engine::Vector2 p) const;
    // The cheapest scarf the saved coins buy that is not owned yet, or -1.
    int AffordableScarf() const;

    Def _def;
    double _screenSince = 0;
    int _lastScreen = -1;
    bool _pointerDown = false;
    engine::Vector2 _pointerAt{};
    bool _stickDown = false;
    engine::Vector2 _stickAt{};
    int _keyUp = -1;
    bool _shopVisitedThisMenu = false;
    std::vector<IceCrack*> _cracks;
    std::vector<Snowpile*> _piles;
    float _lastThrow = -10;
    int _runsEnded = 0;
    int _runsSinceMenu = 0;
    bool _pausedOnce = false;
    bool _menuTourDone = false;
    int _tourStep = 0;
    int _taps = 0;
    int _lastState = 0;
    float _runStart = 0;
    std::vector<engine::Vector2> _lastEnemyPositions;
    std::vector<const void*> _lastEnemies;
    double _shopEnteredAt = 0;
    int _boughtThisVisit = -1;
    int _gateStep = 0;
    int _tutorialStep = 0;
};

}  // namespace floe
