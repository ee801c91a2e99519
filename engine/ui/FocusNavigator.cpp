/*
 * Drives menu focus from keys and pads, one frame at a time. Frame first notes pointer use, then
 * finds the top scope, repairs or opens the focus there, and lastly hands the key presses to
 * HandleKeys. The selected object lives in the event system, while this class keeps the top scope,
 * the shown flag and the timers that the steps share. FindTop has to run before the scope
 * comparison, because it also refreshes what the scopes remember. The control list is one scratch
 * vector refilled by several methods, so its contents do not survive a call to another of them.
 */
#include "engine/ui/FocusNavigator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusTargets.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SelectionScope.h"

namespace engine {

namespace {

// Seconds a focused control that went out of sight may take to come back (a page gliding by).
constexpr float kLostWait = 0.6f;
// Frames between looks at the screens while no key is used and no focus shows.
constexpr int kIdleCheckFrames = 6;

bool PadButtonDown(SDL_GameControllerButton b) {
    for (int i = 0; i < Input::gamepadCount(); ++i)
        if (const Gamepad* pad = Input::GetGamepad(i); pad && pad->GetButtonDown(b)) return true;
    return false;
}

bool PadButtonHeld(SDL_GameControllerButton b) {
    for (int i = 0; i < Input::gamepadCount(); ++i)
        if (const Gamepad* pad = Input::GetGamepad(i); pad && pad->GetButton(b)) return true;
    return false;
}

// A tap on the control's centre, as the pointer routing sends it: down, up, click.
void PressLikeATap(SceneObject* object, Vector2 centre) {
    // One event record serves the three handlers, so down, up and click agree on position, pressed
    // object and a click count of one.
    PointerEventData data;
    data.pointerId = PointerEventData::kMouseId;
    data.position = data.pressPosition = centre;
    data.clickTime = Time::unscaledTime();
    data.clickCount = 1;
    data.eligibleForClick = true;
    data.pointerCurrentRaycast.object = data.pointerPressRaycast.object = object;
    data.pointerPress = data.rawPointerPress = object;
    EventSystem::Execute<IPointerDownHandler>(object, "OnPointerDown",
                                              [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    EventSystem::Execute<IPointerUpHandler>(object, "OnPointerUp",
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    EventSystem::Execute<IPointerClickHandler>(object, "OnPointerClick",
                                               [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void Submit(SceneObject* object) {
    // An object with its own submit handler decides what a press means; the simulated tap is the
    // fallback for the rest.
    if (EventSystem::Execute<ISubmitHandler>(object, "OnSubmit", [](ISubmitHandler& h) { h.OnSubmit(); }))
        return;
    PressLikeATap(object, FocusTargets::ViewBox(*object).center());
}

void PressButton(Button* button) {
    // The null and interactable checks are made here, so callers may pass a scope's optional
    // button. It goes straight to the tap and does not try a submit handler.
    if (button && button->IsInteractable())
        PressLikeATap(button->sceneObject(), FocusTargets::ViewBox(*button->sceneObject()).center());
}

bool ShowingOnScreen(const SelectionScope& scope, std::vector<Selectable*>& controls) {
    // The activity check comes before the controls are gathered. An active scope for which no
    // control is found counts as not showing, so it cannot become the top one.
    if (!scope.isActiveAndEnabled() || scope.sceneObject()->isDestroyed()) return false;
    FocusTargets::Controls(scope, controls, true, true);
    return !controls.empty();
}

}  // namespace

// ---- the frame -----------------------------------------------------------------------------------------

SelectionScope* FocusNavigator::FindTop() {
    // Scopes on different canvases are compared by sort order, and on a tie the one found earlier
    // stays. On the same canvas the one drawn later wins, so a dialog beats the page beneath it.
    SelectionScope* best = nullptr;
    Canvas* bestCanvas = nullptr;
    for (SelectionScope* scope : SelectionScope::all()) {
        bool showing = ShowingOnScreen(*scope, _controls);
        // A scope that went away and comes back opens afresh; one that was only covered keeps its control.
        if (!showing) scope->Remember(nullptr);
        // Frame reads this flag right afterwards to tell a covered scope from one that has gone.
        scope->SetWasShowing(showing);
        if (!showing) continue;
        Canvas* canvas = FocusTargets::RootCanvas(scope->sceneObject());
        if (!best || canvas->sortOrder() > bestCanvas->sortOrder() ||
            (canvas == bestCanvas && FocusTargets::DrawnAfter(scope->sceneObject(), best->sceneObject()))) {
            best = scope;
            bestCanvas = canvas;
        }
    }
    return best;
}

SceneObject* FocusNavigator::FirstUnder(SelectionScope& scope, SceneObject* root) {
    FocusTargets::Controls(scope, _controls);
    Selectable* first = nullptr;
    Rect firstBox;
    for (Selectable* s : _controls) {
        // A null root accepts each control in the scope. Otherwise the walk up the parents starts
        // at the control itself, so a root that is a control matches too.
        bool under = !root;
        for (const SceneObject* o = s->sceneObject(); o && !under; o = o->parent())
            under = o == root;
        if (!under) continue;
        Rect box = FocusTargets::ViewBox(*s->sceneObject());
        if (!first || FocusTargets::ReadsBefore(box, firstBox)) first = s, firstBox = box;
    }
    return first ? first->sceneObject() : nullptr;
}

SceneObject* FocusNavigator::Opening(SelectionScope& scope) {
    // The choices run from most to least specific: the remembered control, a main control, the
    // first control beneath firstSelected, then the first in the scope. The third step matters
    // when firstSelected is a container rather than a control that can take focus. The result is
    // null when the scope has nothing to offer.
    if (SceneObject* r = scope.remembered())
        if (Selectable* s = r->GetComponent<Selectable>(); s && FocusTargets::Navigable(*s)) return r;
    if (SceneObject* main = MainControl(scope)) return main;
    if (SceneObject* first = scope.firstSelected())
        if (SceneObject* under = FirstUnder(scope, first)) return under;
    return FirstUnder(scope, nullptr);
}

void FocusNavigator::Focus(EventSystem& events, SceneObject* object) {
    // Cleared on each deliberate focus change, so Refocus must set the flag after calling this,
    // not before.
    _standIn = false;
    events.SetSelected(object);
    if (object) _lastFocusCentre = FocusTargets::ViewBox(*object).center();
}

bool FocusNavigator::PointerUsed() {
    // Clicks, touches and scrolling are tested first, but the mouse position is still sampled
    // below even when one of them already counted.
    bool used = Input::touchCount() > 0 || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) ||
                Input::GetMouseButtonDown(2) || Input::mouseScrollDelta().SqrMagnitude() > 0;
    if (Input::mousePresent()) {
        Vector2 at = Input::mousePosition().xy();
        // The limit is a squared distance, so a move must exceed 2 units between calls: (1, 1)
        // gives 2 and is ignored, (2, 1) gives 5 and counts. The first sample has nothing to
        // compare with and is not taken as movement.
        if (_haveMouse && (at - _lastMouse).SqrMagnitude() > 4) used = true;
        _haveMouse = true;
        _lastMouse = at;
    }
    return used;
}

bool FocusNavigator::KeysUsed() const {
    if (Input::anyKeyDown()) return true;
    for (int i = 0; i < Input::gamepadCount(); ++i)
        if (const Gamepad* pad = Input::GetGamepad(i))
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                if (pad->GetButtonDown(static_cast<SDL_GameControllerButton>(b))) return true;
    // A held direction counts as key use even with no new press, otherwise the idle skip in Frame
    // could swallow its repeats.
    MoveDirection held;
    return MoveHeld(held);
}

void FocusNavigator::Frame(EventSystem& events) {
    // This must precede the idle return below, so that the pointer hides the focus at once and the
    // last mouse position stays current.
    if (PointerUsed()) _shown = false;
    // Without keys the screens are looked at only now and then: enough to know which one opened, and
    // cheap while a touch player (or a run) goes on.
    const bool keys = KeysUsed();
    // While the focus is on show the work is done every frame, so a control that vanishes is
    // noticed without waiting for the idle count. Otherwise, without keys, the sixth frame in a
    // row gets through.
    const bool watching = _shown && _top && _top->navigation();
    if (!keys && !watching && ++_idleFrames < kIdleCheckFrames) return;
    _idleFrames = 0;
    // Layout is brought up to date first, since the search and the focus choice below depend on
    // where controls sit on screen.
    Canvas::ForceUpdateCanvases();
    SelectionScope* top = FindTop();
    // Read before Focus can replace it, because the scope being covered has to remember the old
    // selection.
    SceneObject* selected = events.currentSelected();
    if (top != _top) {
        // Only a scope that is still on screen (covered by a dialog or an opened list) keeps its control.
        if (_top && _top->wasShowing()) _top->Remember(selected);
        _top = top;
        _topSince = Time::unscaledTime();
        // A top scope without navigation, or no scope at all, clears the selection rather than
        // leaving it on a covered screen.
        Focus(events, top && top->navigation() ? Opening(*top) : nullptr);
    } else if (top && top->navigation() && selected) {
        Selectable* s = selected->GetComponent<Selectable>();
        if (!s || !FocusTargets::Navigable(*s)) {
            Refocus(events, *top, *selected, s && s->IsInteractable());
        } else {
            _lostSince = -1;
            // Renewed while the control can still take focus, so after it disappears Refocus can
            // measure from its last good place.
            _lastFocusCentre = FocusTargets::ViewBox(*selected).center();
            // A main control that came after the focus had to move on wins over the stand-in.
            if (_standIn)
                if (SceneObject* main = MainControl(*top); main && main != selected) Focus(events, main);
        }
    }
    // Runs after the repair above, so a key pressed in the same frame acts on the new selection.
    if (_top && _top->navigation()) HandleKeys(events);
}

SceneObject* FocusNavigator::MainControl(const SelectionScope& scope) const {
    // firstSelected is tried ahead of the mainControls list, whose order is the order of
    // preference. Null entries in that list are skipped.
    if (SceneObject* first = scope.firstSelected())
        if (Selectable* s = first->GetComponent<Selectable>(); s && FocusTargets::Navigable(*s)) return first;
    for (SceneObject* o : scope.mainControls())
        if (Selectable* s = o ? o->GetComponent<Selectable>() : nullptr; s && FocusTargets::Navigable(*s))
            return o;
    return nullptr;
}

void FocusNavigator::Refocus(EventSystem& events, SelectionScope& top, SceneObject& lost, bool onlyMoved) {
    const float now = Time::unscaledTime();
    // A negative value means no loss is being timed. The time is set on the first failing check
    // only, so repeated calls measure one continuous absence.
    if (_lostSince < 0) _lostSince = now;
    FocusTargets::Controls(top, _controls);
    Selectable* nearest = nullptr;
    Selectable* sibling = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Selectable* c : _controls) {
        // Squared distances are enough for ranking and spare a square root.
        float d = (FocusTargets::ViewBox(*c->sceneObject()).center() - _lastFocusCentre).SqrMagnitude();
        if (d < best) best = d, nearest = c;
        // Among several controls with the lost one's parent, the last in the list is kept,
        // regardless of distance.
        if (lost.parent() && c->sceneObject()->parent() == lost.parent()) sibling = c;
    }
    SceneObject* to = nullptr;
    if (onlyMoved) {
        // A card that slid out of its page view gives way to the one sliding in beside it; while none
        // has arrived, the focus waits a moment for the control to come back before the nearest wins.
        if (sibling) {
            to = sibling->sceneObject();
        } else if (now - _lostSince >= kLostWait) {
            to = nearest ? nearest->sceneObject() : nullptr;
        } else {
            // The selection stays on the lost control meanwhile, and markTarget returns null for
            // it, so the ring is hidden during the wait. Lost at 10.0 s with no sibling arriving,
            // the nearest control takes over at about 10.6 s.
            return;
        }
    } else {
        // A control that went away (Next on the last page) hands over to a main control, or the nearest.
        to = MainControl(top);
        if (!to && nearest) to = nearest->sceneObject();
    }
    _lostSince = -1;
    Focus(events, to);
    // Remembers that this is a substitute, so Frame can move the focus on once a main control
    // becomes available.
    _standIn = to && to != MainControl(top);
}

SceneObject* FocusNavigator::markTarget(const EventSystem& events) const {
    if (!_shown || !_top || !_top->navigation()) return nullptr;
    SceneObject* selected = events.currentSelected();
    if (!selected) return nullptr;
    // Checked afresh instead of trusting Frame's result, because the control may have moved or
    // been disabled since then.
    const Selectable* s = selected->GetComponent<Selectable>();
    return s && FocusTargets::Navigable(*s) ? selected : nullptr;
}

void FocusNavigator::OnObjectDestroyed(SceneObject* object) {
    for (SelectionScope* scope : SelectionScope::all())
        scope->OnObjectDestroyed(object);
    // The pointer must not outlive its object. With it cleared, the next full Frame that finds a
    // scope treats it as newly on top and chooses a focus for it.
    if (_top && _top->sceneObject() == object) _top = nullptr;
}

// ---- keys ----------------------------------------------------------------------------------------------

void FocusNavigator::Take(int scancode) {
    // Dereferences the top scope unchecked; HandleKeys, from which this is called, runs only when
    // there is one.
    if (!_top->sharesKeys()) Input::UseKeyDown(static_cast<SDL_Scancode>(scancode));
}

void FocusNavigator::TakeButton(int button) {
    if (!_top->sharesKeys()) Input::UseGamepadButtonDown(static_cast<SDL_GameControllerButton>(button));
}

bool FocusNavigator::MoveHeld(MoveDirection& d) const {
    struct Way {
        SDL_Scancode key;
        SDL_GameControllerButton pad;
        MoveDirection direction;
    };
    static constexpr Way kWays[] = {
        {SDL_SCANCODE_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, MoveDirection::Up},
        {SDL_SCANCODE_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, MoveDirection::Down},
        {SDL_SCANCODE_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT, MoveDirection::Left},
        {SDL_SCANCODE_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, MoveDirection::Right},
    };
    // A fresh press wins over one held from before, so a second arrow turns at once.
    for (const Way& w : kWays)
        if (Input::GetKeyDown(w.key) || PadButtonDown(w.pad)) return d = w.direction, true;
    // If several directions are held, the table order decides: up, down, left, then right.
    for (const Way& w : kWays)
        if (Input::GetKey(w.key) || PadButtonHeld(w.pad)) return d = w.direction, true;
    for (int i = 0; i < Input::gamepadCount(); ++i) {
        const Gamepad* pad = Input::GetGamepad(i);
        if (!pad) continue;
        Vector2 v = pad->leftStick();
        // The larger axis must reach the dead zone, then it alone picks the direction. At the
        // default 0.5, (0.3, 0.4) does nothing and (0.6, 0.4) means right; an exact tie goes to
        // the vertical axis.
        if (std::max(std::fabs(v.x), std::fabs(v.y)) < _def.stickDeadZone) continue;
        if (std::fabs(v.x) > std::fabs(v.y))
            d = v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
        else
            d = v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
        return true;
    }
    return false;
}

bool FocusNavigator::RepeatedMove(MoveDirection& d) {
    MoveDirection now;
    if (!MoveHeld(now)) {
        // Letting go ends the hold, so the next press moves at once instead of waiting for a
        // repeat.
        _moving = false;
        return false;
    }
    float t = Time::unscaledTime();
    // A change of direction counts as a new press, as does striking an arrow key again, and both
    // restart the longer delay.
    bool fresh = !_moving || now != _heldDirection;
    for (SDL_Scancode k : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
        fresh = fresh || Input::GetKeyDown(k);
    if (fresh) {
        _moving = true;
        _heldDirection = now;
        _repeatAt = t + _def.repeatDelay;
        d = now;
        return true;
    }
    if (t >= _repeatAt) {
        // Timed from now rather than from the missed moment, so a slow frame yields one step and
        // not a burst. With the defaults, a press at 10.0 s repeats at about 10.45, 10.57 and
        // 10.69.
        _repeatAt = t + _def.repeatInterval;
        d = now;
        return true;
    }
    return false;
}

void FocusNavigator::HandleKeys(EventSystem& events) {
    SceneObject* selected = events.currentSelected();
    const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    // While text is being entered, Space and Escape are left out of the tests below and stay with
    // the field.
    const bool editing = field && field->isFocused();

    const bool enter = Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_KP_ENTER);
    // Where the run's keys are shared, Space stays the throw key and Enter presses.
    const bool space = !editing && !_top->sharesKeys() && Input::GetKeyDown(SDL_SCANCODE_SPACE);
    const bool padA = PadButtonDown(SDL_CONTROLLER_BUTTON_A);
    const bool escape = !editing && Input::GetKeyDown(SDL_SCANCODE_ESCAPE);
    const bool padB = PadButtonDown(SDL_CONTROLLER_BUTTON_B);
    const bool start = PadButtonDown(SDL_CONTROLLER_BUTTON_START);
    const bool tab = Input::GetKeyDown(SDL_SCANCODE_TAB);
    MoveDirection direction;
    // Called ahead of the branches because it advances the repeat timer, which must keep pace even
    // when another key ends up being handled.
    const bool move = RepeatedMove(direction);

    if (field && field->isPadEditing()) {
        auto* digits = selected->GetComponent<InputField>();
        if (padA || padB) {
            // Like Enter on the keyboard: the number stays and the focus goes on to the next control.
            if (padA) TakeButton(SDL_CONTROLLER_BUTTON_A);
            if (padB) TakeButton(SDL_CONTROLLER_BUTTON_B);
            digits->EndPadEdit();
            Tab(events, false);
            return;
        }
        if (move) {
            for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                           SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
                if (PadButtonDown(b)) TakeButton(b);
            // Vertical steps change the number by 1 and horizontal ones by 10, so three presses
            // right and two down ask for 30 - 2 = 28 more.
            int step = direction == MoveDirection::Up      ? 1
                       : direction == MoveDirection::Down  ? -1
                       : direction == MoveDirection::Right ? 10
                                                           : -10;
            digits->StepByPad(step);
            return;
        }
    } else if (padA && field && selected && field->contentType() == InputField::ContentType::IntegerNumber &&
               Time::unscaledTime() - _topSince >= _def.openGrace) {
        // Pad A on a whole-number field starts stepping instead of tapping it. During the opening
        // grace this branch is passed over, and the check further down takes the button.
        TakeButton(SDL_CONTROLLER_BUTTON_A);
        _shown = true;
        selected->GetComponent<InputField>()->BeginPadEdit();
        return;
    }

    // Cancel is not held back by the opening grace. When the scope has no usable cancel button the
    // keys are not taken here, so they remain for whoever reads them next.
    if ((escape || padB || start) && _top->cancelButton() && _top->cancelButton()->IsInteractable()) {
        if (escape) Take(SDL_SCANCODE_ESCAPE);
        if (padB) TakeButton(SDL_CONTROLLER_BUTTON_B);
        if (start) TakeButton(SDL_CONTROLLER_BUTTON_START);
        _shown = true;
        PressButton(_top->cancelButton());
        return;
    }
    if (!enter && (space || padA) && Time::unscaledTime() - _topSince < _def.openGrace) {
        // Too soon to have been meant for this screen: it goes to nothing, not to the run behind either.
        if (space) Take(SDL_SCANCODE_SPACE);
        if (padA) TakeButton(SDL_CONTROLLER_BUTTON_A);
        return;
    }
    if (enter || space || padA) {
        if (enter) Take(Input::GetKeyDown(SDL_SCANCODE_RETURN) ? SDL_SCANCODE_RETURN : SDL_SCANCODE_KP_ENTER);
        if (space) Take(SDL_SCANCODE_SPACE);
        if (padA) TakeButton(SDL_CONTROLLER_BUTTON_A);
        // Unlike a move key, a press acts on the selected control even if the focus was hidden
        // until now. With nothing selected it only places the focus.
        _shown = true;
        if (!selected) {
            Focus(events, Opening(*_top));
        } else if (editing && enter) {
            Tab(events, false);  // Enter ends the entry and goes on to the next control
        } else {
            Submit(selected);
        }
        return;
    }
    if (tab) {
        Take(SDL_SCANCODE_TAB);
        _shown = true;
        bool shift = Input::GetKey(SDL_SCANCODE_LSHIFT) || Input::GetKey(SDL_SCANCODE_RSHIFT);
        if (!selected)
            Focus(events, Opening(*_top));
        else
            Tab(events, shift);
        return;
    }
    if (move) {
        // Only keys that went down this frame are taken; a repeat from a held key has no new press
        // to take.
        for (SDL_Scancode k : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
            if (Input::GetKeyDown(k)) Take(k);
        for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                       SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
            if (PadButtonDown(b)) TakeButton(b);
        if (!_shown || !selected) {
            // The first key only shows where the focus is.
            _shown = true;
            if (!selected) Focus(events, Opening(*_top));
            return;
        }
        // Reached with a selection in place, which Move relies on.
        Move(events, direction);
    }
}

void FocusNavigator::Move(EventSystem& events, MoveDirection direction) {
    SceneObject* selected = events.currentSelected();
    bool used = false;
    EventSystem::Execute<IMoveHandler>(selected, "OnMove",
                                       [&](IMoveHandler& h) { used = h.OnMove(direction) || used; });
    if (used) return;
    bool sideways = direction == MoveDirection::Left || direction == MoveDirection::Right;
    // For up and down this yields the next button as well, which is why the test below also asks
    // for a sideways move.
    Button* page = direction == MoveDirection::Left ? _top->previousButton() : _top->nextButton();
    if (sideways && page && FocusTargets::Navigable(*page)) {
        // Turning a page goes ahead of the directional search, and the focus is not moved here; if
        // the page change carries its control away, Refocus deals with it.
        PressButton(page);
        return;
    }
    if (Selectable* next = FocusTargets::FindInDirection(*_top, *selected, direction))
        Focus(events, next->sceneObject());
}

void FocusNavigator::Tab(EventSystem& events, bool backwards) {
    SceneObject* selected = events.currentSelected();
    FocusTargets::Controls(*_top, _controls);
    if (_controls.empty()) return;
    // Needs a selected control, as both callers ensure.
    Rect from = FocusTargets::ViewBox(*selected);
    // The nearest control after (or before) this one in reading order, wrapping round at the end.
    Selectable* next = nullptr;
    Selectable* wrap = nullptr;
    Rect nextBox, wrapBox;
    for (Selectable* s : _controls) {
        // Skipping the current control means that a lone control gets no successor, and the focus
        // stays put.
        if (s->sceneObject() == selected) continue;
        Rect box = FocusTargets::ViewBox(*s->sceneObject());
        bool ahead = backwards ? FocusTargets::ReadsBefore(box, from) : FocusTargets::ReadsBefore(from, box);
        if (ahead && (!next || (backwards ? FocusTargets::ReadsBefore(nextBox, box)
                                          : FocusTargets::ReadsBefore(box, nextBox))))
            next = s, nextBox = box;
        // Tracks the first of the other controls in reading order, or the last when going
        // backwards. With A, B and C, Tab from B finds C; from C nothing lies ahead, so this
        // brings it round to A.
        if (!wrap ||
            (backwards ? FocusTargets::ReadsBefore(wrapBox, box) : FocusTargets::ReadsBefore(box, wrapBox)))
            wrap = s, wrapBox = box;
    }
    Selectable* to = next ? next : wrap;
    if (to) Focus(events, to->sceneObject());
}

}  // namespace engine
