/*
 * Turns each frame's touch and mouse input into pointer events on scene objects, in whichever
 * enabled instance current() returns. Update brings the canvases up to date, then Route passes the
 * fingers or the mouse through ProcessPointer, which casts for a target, sends exit and enter,
 * then runs press, drag and release in that order. What must last between frames sits in one
 * PointerEventData per pointer id; it holds raw object pointers, so OnObjectDestroyed has to clear
 * them. Handlers run in the middle of this work and may change the UI or disable this component,
 * so fields are read again after calls and a full release waits for the end of Update.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/EngineList.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// OnEnable appends and OnDisable erases, so the order is that of enabling and current() settles on
// the earliest one still active.
std::vector<EventSystem*>& Systems() {
    return EngineList<EventSystem>::Of();
}

bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Climbs from a to the first object that also holds b: the nearest shared ancestor, which may be a
// or b itself, or null when they share no parent.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* p = a; p; p = p->parent())
        if (IsAncestorOrSelf(p, b)) return p;
    return nullptr;
}

}  // namespace

EventSystem::~EventSystem() {
    std::erase(Systems(), this);
}

EventSystem* EventSystem::current() {
    for (EventSystem* s : Systems())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

float EventSystem::pixelDragThreshold() const {
    // Converts points to pixels: 10 points at 192 DPI become 20 pixels. The factor stays at 1 or
    // more, so a screen that reports less than 96 DPI still needs the full 10 pixels.
    return _dragThreshold * std::max(1.0f, Screen::dpi() / 96.0f);
}

void EventSystem::Awake() {}

void EventSystem::OnEnable() {
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
    // With no engine running the flag stays false, so a later enable tries again; once it is set,
    // the module is not added a second time.
    if (Engine* e = Engine::Current(); e && !_moduleAdded) {
        e->AddModule(this);
        _moduleAdded = true;
    }
}

void EventSystem::OnDisable() {
    // Handlers run while the pointers are walked; let go of them once the walk is over.
    if (_inUpdate) {
        // ReleaseAll clears _pointers, which would leave Route holding a dead iterator or
        // reference.
        _releaseRequested = true;
    } else {
        ReleaseAll();
    }
    SetSelected(nullptr);
    std::erase(Systems(), this);
    if (Engine* e = Engine::Current(); e && _moduleAdded) e->RemoveModule(this);
    _moduleAdded = false;
}

// Entries are blanked rather than erased, since this may be called by a handler while Route walks
// the map. A finger held on a destroyed button keeps its entry, and its release then finds no
// press to report.
void EventSystem::OnObjectDestroyed(SceneObject* object) {
    auto forget = [object](SceneObject*& p) {
        if (p == object) p = nullptr;
    };
    for (auto& [id, d] : _pointers) {
        forget(d.pointerEnter), forget(d.pointerPress), forget(d.rawPointerPress), forget(d.pointerDrag);
        std::erase(d.hovered, object);
        if (d.pointerCurrentRaycast.object == object) d.pointerCurrentRaycast = {};
        if (d.pointerPressRaycast.object == object) d.pointerPressRaycast = {};
    }
    for (auto& [id, p] : _lastPress)
        forget(p);
    forget(_selected);
    _navigator.OnObjectDestroyed(object);
}

void EventSystem::SetSelected(SceneObject* object) {
    // A call made from inside OnDeselect or OnSelect is dropped, not queued, so two fields cannot
    // pass the focus back and forth without end.
    if (_selecting || object == _selected) return;
    _selecting = true;
    SceneObject* old = _selected;
    // Changed before either handler runs, so currentSelected() already gives the new object inside
    // OnDeselect.
    _selected = object;
    Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
    _selecting = false;
}

// ---- raycasting ----------------------------------------------------------------------------------------

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    out.clear();
    std::vector<Canvas*> canvases;
    Canvas::PointerOrder(canvases);
    for (Canvas* c : canvases)
        c->Raycast(screenPoint, out);
}

RaycastResult EventSystem::FirstHit(Vector2 screenPoint) {
    return PointerTarget(screenPoint, _canvases, _hits);
}

// Objects that listen only for hover, pointer up, drop or IDragHandler do not count as taking the
// pointer.
bool EventSystem::TakesPointer(SceneObject* object) {
    return GetEventHandler<IPointerDownHandler>(object) || GetEventHandler<IPointerClickHandler>(object) ||
           GetEventHandler<IInitializePotentialDragHandler>(object) ||
           GetEventHandler<IBeginDragHandler>(object) || GetEventHandler<IScrollHandler>(object);
}

RaycastResult EventSystem::PointerTarget(Vector2 screenPoint, std::vector<Canvas*>& canvases,
                                         std::vector<RaycastResult>& hits) {
    Canvas::PointerOrder(canvases);
    RaycastResult overlay;  // the first hit of a canvas that gives way, kept in case nothing below takes it
    bool overlayHit = false;
    for (Canvas* c : canvases) {
        hits.clear();
        c->Raycast(screenPoint, hits);
        if (hits.empty()) continue;
        if (c->givesWayToControlsBelow()) {
            if (!overlayHit) overlay = hits.front();
            overlayHit = true;
            continue;
        }
        // The first canvas hit that does not give way decides, and canvases below it are not
        // tried. Under an overlay its hit wins only if it takes the pointer: an overlay above a
        // button yields to the button, but above a plain picture it keeps the pointer.
        return !overlayHit || TakesPointer(hits.front().object) ? hits.front() : overlay;
    }
    return overlayHit ? overlay : RaycastResult{};
}

bool EventSystem::WorldCanvasPlaces(std::array<WorldCanvasPlace, 4>& out, size_t& count) {
    count = 0;
    for (const Canvas* c : Canvas::activeCanvases()) {
        if (c->renderMode() != Canvas::RenderMode::WorldSpace) continue;
        // A fifth world canvas has no slot; the false result makes CachedFirstHit cast afresh on
        // each call.
        if (count == out.size()) return false;
        WorldCanvasPlace& p = out[count++];
        p = {};
        p.canvas = c;
        p.canvasPosition = c->transform().position();
        p.canvasRotation = c->transform().rotation();
        p.canvasScale = c->transform().lossyScale();
        if (const Camera* cam = c->eventCamera()) {
            p.camera = cam;
            p.cameraPosition = cam->transform().position();
            p.cameraRotation = cam->transform().rotation();
            p.orthographicSize = cam->orthographicSize();
            p.pixelWidth = cam->pixelWidth();
            p.pixelHeight = cam->pixelHeight();
        }
    }
    return true;
}

// Kept hits hold only while the UI change count and the place of each world canvas and its camera
// match those stored with them; a difference in either empties the cache before the new cast.
RaycastResult EventSystem::CachedFirstHit(Vector2 screenPoint) {
    std::array<WorldCanvasPlace, 4> places;
    size_t placeCount = 0;
    bool keepable = WorldCanvasPlaces(places, placeCount);
    bool same = keepable && SceneObject::uiChangeCount() == _cachedUiChanges &&
                placeCount == _cachedPlaceCount &&
                std::equal(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(placeCount),
                           _cachedPlaces.begin());
    if (!same) {
        _cachedCount = 0;
        _cachedNext = 0;
        _cachedUiChanges = SceneObject::uiChangeCount();
        _cachedPlaces = places;
        _cachedPlaceCount = keepable ? placeCount : 0;
    }
    // Points are compared exactly, so a pointer that moves at all is cast again.
    if (same)
        for (size_t i = 0; i < _cachedCount; ++i)
            if (_cachedHits[i].at == screenPoint) return _cachedHits[i].hit;
    RaycastResult hit = FirstHit(screenPoint);
    // Handlers run between casts and may change the UI; a cast made after a change is not kept.
    if (keepable && SceneObject::uiChangeCount() == _cachedUiChanges) {
        _cachedHits[_cachedNext] = {screenPoint, hit};
        // The four slots are used in a ring: after slot 3 the index returns to 0, and the fifth
        // new point replaces the oldest.
        _cachedNext = (_cachedNext + 1) % _cachedHits.size();
        _cachedCount = std::min(_cachedCount + 1, _cachedHits.size());
    }
    return hit;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

// The reference stays good while other pointers come and go, because map nodes do not move.
PointerEventData& EventSystem::Pointer(int id) {
    if (auto found = _pointers.find(id); found != _pointers.end()) return found->second;
    if (!_sparePointers.empty()) {
        // The spare node gets a new key, which is allowed only while it is outside the map, and
        // fresh data, so nothing of the earlier finger remains. Its hovered list is carried across
        // the reset just to keep the allocated room.
        auto node = std::move(_sparePointers.back());
        _sparePointers.pop_back();
        std::vector<SceneObject*> hovered = std::move(node.mapped().hovered);
        hovered.clear();
        node.key() = id;
        node.mapped() = PointerEventData{};
        node.mapped().hovered = std::move(hovered);
        node.mapped().pointerId = id;
        return _pointers.insert(std::move(node)).position->second;
    }
    auto [it, fresh] = _pointers.try_emplace(id);
    if (fresh) it->second.pointerId = id;
    return it->second;
}

std::map<int, PointerEventData>::iterator EventSystem::ErasePointer(
    std::map<int, PointerEventData>::iterator it) {
    // Taken first, because the iterator cannot be advanced once its entry has left the map.
    auto next = std::next(it);
    // A few spares cover every finger of a hand; more are let go.
    if (_sparePointers.size() < 10) {
        if (_sparePointers.capacity() == 0) _sparePointers.reserve(10);
        _sparePointers.push_back(_pointers.extract(it));
    } else {
        _pointers.erase(it);
    }
    return next;
}

// ---- the frame -----------------------------------------------------------------------------------------

void EventSystem::PollEvents() {
    // With several instances enabled, only the current one moves the focus, so one key press is
    // not handled twice.
    if (current() == this) _navigator.Frame(*this);
}

void EventSystem::Update() {
    if (current() != this) return;
    Canvas::ForceUpdateCanvases();
    _inUpdate = true;
    Route();
    _inUpdate = false;
    if (_releaseRequested) {
        _releaseRequested = false;
        ReleaseAll();
    }
}

void EventSystem::Route() {
    if (Input::touchCount() > 0) {
        // Fingers that are no longer reported (lifted while the game was not looking) let go.
        for (auto it = _pointers.begin(); it != _pointers.end();) {
            // The mouse is never in the touch list; its entry is kept here and settled separately
            // below.
            bool live = it->first == PointerEventData::kMouseId;
            for (int i = 0; i < Input::touchCount() && !live; ++i)
                live = Input::GetTouch(i).fingerId == it->first;
            if (!live) {
                // Released at its last known position, so a lift that went unseen still sends the
                // pointer up, and a click if the finger is still over what it pressed.
                ProcessPointer(it->second, it->second.position, false, true, false);
                // ProcessPointer has just marked the object below as hovered; without this exit it
                // would stay hovered after the entry is gone.
                HandlePointerExitAndEnter(it->second, nullptr);
                it = ErasePointer(it);
            } else {
                ++it;
            }
        }
        // The mouse that SDL makes up from touches must not hover or press as well, nor hover where the
        // last finger lifted once the touches are over.
        _mouseFromTouch = true;
        // Stored again in each frame with touches, so at the end it holds where the last finger
        // left the made-up mouse.
        _mouseFromTouchAt = Input::mousePosition().xy();
        if (auto m = _pointers.find(PointerEventData::kMouseId); m != _pointers.end()) {
            if (m->second.pointerPress || m->second.pointerDrag)
                ProcessPointer(m->second, m->second.position, false, true, false);
            HandlePointerExitAndEnter(m->second, nullptr);
        }
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch& t = Input::GetTouch(i);
            bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // A tap that went down and up between two frames is still a tap.
            bool pressed = t.phase == TouchPhase::Began || (released && !_pointers.count(t.fingerId));
            PointerEventData& data = Pointer(t.fingerId);
            // A finger that has just landed passes true, false, true; one that stays down false,
            // false, true. One first seen when already lifted passes true, true, false, and gets
            // its press and release in this single call.
            ProcessPointer(data, t.position, pressed, released, !released);
            if (released) {
                HandlePointerExitAndEnter(data, nullptr);
                if (auto gone = _pointers.find(t.fingerId); gone != _pointers.end()) ErasePointer(gone);
            }
        }
        return;
    }
    // Fingers that lifted with their last event in the same frame.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        // No touches are reported now, so an entry other than the mouse belongs to a finger that
        // is gone.
        if (it->first != PointerEventData::kMouseId) {
            ProcessPointer(it->second, it->second.position, false, true, false);
            HandlePointerExitAndEnter(it->second, nullptr);
            it = ErasePointer(it);
        } else {
            ++it;
        }
    }
    if (!Input::mousePresent()) return;
    if (_mouseFromTouch) {
        // Until the position changes, the button goes down or the wheel turns, the mouse is taken
        // to be the one left by the touches and is ignored.
        if (Input::mousePosition().xy() == _mouseFromTouchAt && !Input::GetMouseButtonDown(0) &&
            Input::mouseScrollDelta().SqrMagnitude() == 0)
            return;
        _mouseFromTouch = false;  // a real mouse moved
    }
    PointerEventData& mouse = Pointer(PointerEventData::kMouseId);
    ProcessPointer(mouse, Input::mousePosition().xy(), Input::GetMouseButtonDown(0),
                   Input::GetMouseButtonUp(0), Input::GetMouseButton(0));
    Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.SqrMagnitude() > 0 && mouse.pointerEnter) {
        // Set only around the call, so the amount does not linger in the data that later events
        // carry.
        mouse.scrollDelta = scroll;
        ExecuteHierarchy<IScrollHandler>(mouse.pointerEnter, "OnScroll",
                                         [&](IScrollHandler& h) { h.OnScroll(mouse); });
        mouse.scrollDelta = {};
    }
}

void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released,
                                 bool held) {
    // A new finger has no earlier position, and subtracting the default one would report a large
    // jump.
    data.delta = pressed ? Vector2{} : position - data.position;
    data.position = position;
    data.used = false;
    data.pointerCurrentRaycast = CachedFirstHit(position);
    SceneObject* over = data.pointerCurrentRaycast.object;
    // Hover comes before the press, so a finger's target hears OnPointerEnter before
    // OnPointerDown.
    HandlePointerExitAndEnter(data, over);
    if (pressed) ProcessPress(data);
    // Also run in the frame of the release, so a quick swipe that crosses the threshold in its
    // last frame still becomes a drag, and the final movement arrives before the drag ends.
    if (held || released) ProcessDrag(data);
    if (released) ProcessRelease(data);
}

void EventSystem::ProcessPress(PointerEventData& data) {
    SceneObject* hit = data.pointerCurrentRaycast.object;
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // A press anywhere else takes keyboard focus away from the field being typed into.
    if (GetEventHandler<ISelectHandler>(hit) != _selected) SetSelected(nullptr);

    SceneObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // When nothing takes the press itself, the nearest click handler counts as pressed, so an
    // object that takes only clicks can still be clicked.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);

    float now = Time::unscaledTime();
    SceneObject*& last = _lastPress[data.pointerId];
    // Each press is timed against the one before it, not the first: mouse presses on one object at
    // 1.0, 1.2 and 1.4 seconds count 1, 2 and 3 with the default 0.3.
    if (pressed && pressed == last && now - data.clickTime < _doubleClickTime) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    last = pressed;

    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    // Looked up apart from the pressed object: a button inside a scroll view holds the press while
    // the view is ready to take the drag.
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.pointerDrag) return;
    if (!data.dragging) {
        float t = pixelDragThreshold();
        // Squared lengths are compared to avoid a root: with a threshold of 10, a move of (6, 8)
        // gives 36 + 64 = 100 and starts the drag.
        if (!data.useDragThreshold || (data.pressPosition - data.position).SqrMagnitude() >= t * t) {
            Execute<IBeginDragHandler>(data.pointerDrag, "OnBeginDrag",
                                       [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    // pointerDrag is tested again because OnBeginDrag may have destroyed the object, which sets
    // the field to null.
    if (!data.dragging || !data.IsPointerMoving() || !data.pointerDrag) return;
    // The drag takes over from the press: the pressed button lets go without a click.
    if (data.pointerPress != data.pointerDrag) {
        // An object that takes both press and drag does not come here and hears OnPointerUp at the
        // release instead. On later frames of a drag pointerPress is already null, and Execute
        // ignores a null target.
        Execute<IPointerUpHandler>(data.pointerPress, "OnPointerUp",
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(data.pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data) {
    SceneObject* over = data.pointerCurrentRaycast.object;
    // Goes to the pressed object even when the pointer has slid off it, so a button can drop its
    // pressed look.
    Execute<IPointerUpHandler>(data.pointerPress, "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    // The nearest click handler under the pointer must be the pressed object: pressing a button
    // and letting go beside it sends no click. pointerPress is read again because OnPointerUp may
    // have destroyed it.
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
        Execute<IPointerClickHandler>(data.pointerPress, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag && data.dragging) {
        // The drop goes to what lies under the pointer, not to the dragged object, and only when
        // no click was sent.
        ExecuteHierarchy<IDropHandler>(over, "OnDrop", [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // The drag ends after the drop, so OnDrop still finds pointerDrag and dragging set and can
    // tell what was dropped on it.
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag, "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Leaving everything: tell every object that was told of the enter, innermost first.
        std::vector<SceneObject*> hovered;
        hovered.swap(data.hovered);
        for (SceneObject* o : hovered)
            Execute<IPointerExitHandler>(o, "OnPointerExit",
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        // The list's room is kept for the next enter rather than allocated again.
        hovered.clear();
        if (data.hovered.empty()) data.hovered.swap(hovered);
        data.pointerEnter = nullptr;
        if (!newEnter) return;
    }
    if (data.pointerEnter == newEnter) return;
    // Parents shared by both objects hear nothing: moving from Panel/A to Panel/B sends an exit to
    // A and an enter to B. Coming from nowhere the root is null, so the enter goes all the way up.
    SceneObject* root = CommonRoot(data.pointerEnter, newEnter);
    for (SceneObject* t = data.pointerEnter; t && t != root; t = t->parent()) {
        Execute<IPointerExitHandler>(t, "OnPointerExit",
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        std::erase(data.hovered, t);
    }
    data.pointerEnter = newEnter;
    for (SceneObject* t = newEnter; t && t != root; t = t->parent()) {
        Execute<IPointerEnterHandler>(t, "OnPointerEnter",
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        // Remembers who was told of the enter, so leaving everything does not depend on the
        // parents being the same by then.
        data.hovered.push_back(t);
    }
}

// Lets go without completing anything: a held press gets its up and a running drag its end, but no
// click or drop is sent, so disabling the component cannot trigger a button.
void EventSystem::ReleaseAll() {
    // Not a structured binding: lambdas cannot capture one before clang 16 (the fuzz build).
    for (auto& entry : _pointers) {
        PointerEventData& data = entry.second;
        if (data.pointerPress || data.pointerDrag) {
            Execute<IPointerUpHandler>(data.pointerPress, "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            if (data.pointerDrag && data.dragging)
                Execute<IEndDragHandler>(data.pointerDrag, "OnEndDrag",
                                         [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
        HandlePointerExitAndEnter(data, nullptr);
    }
    _pointers.clear();
}

}  // namespace engine
