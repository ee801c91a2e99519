#pragma once
// Menus by keyboard and gamepad. The focus is the event system's selected object: a control of the
// top-most selection scope that shows (SelectionScope). Arrows, the D-pad and the left stick move it to
// the nearest control that way on screen (repeating while held), Tab and Shift+Tab go in reading order,
// Enter, Space and pad A press it exactly as a tap would, and Escape, pad B or Start press the scope's
// cancel button where it has one. A key the focus used is taken (Input::UseKeyDown), so the screen stack
// and the run behind do not act on it as well.
//
// The focus is kept from the moment a screen opens, but shown (FocusMark) only once a key or pad button
// was used, and hidden again on mouse or touch input. A move key while it is hidden only shows it.
// Runs in the frame's event phase, before any component reads the keys.

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class EventSystem;
class SceneObject;
class Selectable;
class SelectionScope;

class FocusNavigator {
  public:
    struct Def {
        float repeatDelay = 0.45f;     // seconds a move is held before it repeats
        float repeatInterval = 0.12f;  // seconds between repeats
        float stickDeadZone = 0.5f;    // fraction of the stick's travel that does not move the focus
        // Seconds after a screen comes on top before Space or pad A (the run's throw keys) press on it: a
        // player still throwing as the run ends must not press PLAY AGAIN unseen. Enter is never late.
        float openGrace = 0.3f;
    };
    FocusNavigator() : FocusNavigator(Def{}) {}
    explicit FocusNavigator(const Def& def) : _def(def) {}

    void Frame(EventSystem& events);

    // Whether keys have the focus on show (a key or pad button was used since the last pointer).
    bool shown() const { return _shown; }
    SelectionScope* topScope() const { return _top; }
    // The focused control while it shows, for the focus mark; nullptr when none shows.
    SceneObject* markTarget(const EventSystem& events) const;

    void OnObjectDestroyed(SceneObject* object);

  private:
    SelectionScope* FindTop();
    SceneObject* Opening(SelectionScope& scope);
    SceneObject* FirstUnder(SelectionScope& scope, SceneObject* root);
    // The scope's first main control that can take the focus now.
    SceneObject* MainControl(const SelectionScope& scope) const;
    // The focused control cannot take the focus any more: `onlyMoved` when it slid out of sight.
    void Refocus(EventSystem& events, SelectionScope& top, SceneObject& lost, bool onlyMoved);
    bool PointerUsed();
    // A key or pad button went down, or a move is held, this frame.
    bool KeysUsed() const;
    bool MoveHeld(MoveDirection& direction) const;
    bool RepeatedMove(MoveDirection& direction);
    void HandleKeys(EventSystem& events);
    void Move(EventSystem& events, MoveDirection direction);
    void Tab(EventSystem& events, bool backwards);
    void Focus(EventSystem& events, SceneObject* object);
    // Takes a key or pad button that the focus used, unless the scope shares its keys.
    void Take(int scancode);
    void TakeButton(int button);

    Def _def;
    SelectionScope* _top = nullptr;
    bool _shown = false;
    bool _haveMouse = false;
    Vector2 _lastMouse;
    Vector2 _lastFocusCentre;
    float _lostSince = -1;
    float _topSince = 0;
    bool _standIn = false;
    int _idleFrames = 0;  // the focus sits where the navigator had to put it, not where it was sent
    bool _moving = false;
    MoveDirection _heldDirection = MoveDirection::Up;
    float _repeatAt = 0;
    uint64_t _scopesCheckedAt = ~uint64_t{0};
    int _screenW = 0, _screenH = 0;
    std::vector<Selectable*> _controls;  // working space, kept so a frame allocates nothing
};

}  // namespace engine
