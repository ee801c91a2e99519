#pragma once
// Routes touches and the mouse to the UI. Each frame it reads engine Input, finds the topmost raycast
// target under every pointer (across canvases, by their pointer order) and sends the pointer events of
// EventHandlers.h: enter and exit as a pointer moves over objects, down and up, click for a press and
// release on the same object, and begin-drag, drag and end-drag once a pressed pointer has moved past the
// drag threshold (a drag takes over from a press, so a button inside a scroll view is not clicked by a
// swipe). It also keeps keyboard focus (the selected object: an input field being typed into, or the
// control that keys and pads reach, FocusNavigator).
//
// It works from unscaled time only, so menus keep working while the game is paused. Touches win over the
// mouse: while any finger is down the mouse is not read. Place one in each scene (or one that survives
// scene loads); the first enabled one is current.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// A world canvas is hit through its camera; where both stand is compared instead of following every
// transform of the world.
struct WorldCanvasPlace {
    const Canvas* canvas = nullptr;
    const Camera* camera = nullptr;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    float orthographicSize = 0;
    int pixelWidth = 0, pixelHeight = 0;
    Vector3 canvasPosition;
    Quaternion canvasRotation;
    Vector3 canvasScale;
    bool operator==(const WorldCanvasPlace&) const = default;
};

class EventSystem final : public Component, public EngineModule {
  public:
    struct Def {
        // How far a pressed pointer must move before a drag starts, in points (pixels at 96 DPI; more
        // pixels on denser screens, so a finger's wobble stays a tap).
        float dragThreshold = 10;
        // Two presses on one object within this long count as a double click (seconds).
        float doubleClickTime = 0.3f;
        FocusNavigator::Def navigation;
    };
    EventSystem() : EventSystem(Def{}) {}
    explicit EventSystem(const Def& def)
        : _dragThreshold(def.dragThreshold),
          _doubleClickTime(def.doubleClickTime),
          _navigator(def.navigation) {}
    ~EventSystem() override;

    static EventSystem* current();

    float dragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float points) { _dragThreshold = points; }
    // The threshold in view pixels on this screen.
    float pixelDragThreshold() const;

    SceneObject* currentSelected() const { return _selected; }
    // Moves keyboard focus: deselect to the old object, select to the new (nullptr clears it).
    void SetSelected(SceneObject* object);

    // Every raycast target under the view point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    // The raycast target a pointer at the view point reaches: the topmost canvas's first hit, except
    // that a canvas which gives way to controls below yields to a control of a lower canvas there. The
    // two lists are working space, kept by the caller so that a cast allocates nothing.
    static RaycastResult PointerTarget(Vector2 screenPoint, std::vector<Canvas*>& canvases,
                                       std::vector<RaycastResult>& hits);
    // Whether the object or a parent takes presses, clicks, drags or scrolls.
    static bool TakesPointer(SceneObject* object);
    // The pointer's state as handlers last saw it; nullptr when the pointer is not known.
    const PointerEventData* pointer(int pointerId) const;

    // ---- sending events ----------------------------------------------------------------------------
    // Calls `fn` on every enabled component of `target` that takes the event; true if any did.
    template <class Handler, class Fn>
    static bool Execute(SceneObject* target, const char* name, Fn&& fn);
    // Execute on the object or its nearest parent that takes the event; returns that object.
    template <class Handler, class Fn>
    static SceneObject* ExecuteHierarchy(SceneObject* start, const char* name, Fn&& fn);
    // The object or nearest parent with an enabled component that takes the event.
    template <class Handler>
    static SceneObject* GetEventHandler(SceneObject* start);

    // Keys and pads in the menus, before any component reads them this frame.
    void PollEvents() override;
    const FocusNavigator& navigator() const { return _navigator; }

    void OnObjectDestroyed(SceneObject* object) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Route();
    PointerEventData& Pointer(int id);
    // Forgets a pointer (a lifted finger); its map node is kept for the next finger, so that touches
    // coming and going allocate nothing. Returns the entry after it.
    std::map<int, PointerEventData>::iterator ErasePointer(std::map<int, PointerEventData>::iterator it);
    void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool held);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);
    void ReleaseAll();
    RaycastResult FirstHit(Vector2 screenPoint);
    // FirstHit, answered from the last ray casts while nothing a ray cast reads has changed since.
    RaycastResult CachedFirstHit(Vector2 screenPoint);
    // Where each world canvas and its camera stand; false when there are too many to keep.
    static bool WorldCanvasPlaces(std::array<WorldCanvasPlace, 4>& out, size_t& count);

    float _dragThreshold;
    float _doubleClickTime;
    std::map<int, PointerEventData> _pointers;
    std::vector<std::map<int, PointerEventData>::node_type> _sparePointers;
    std::map<int, SceneObject*> _lastPress;
    SceneObject* _selected = nullptr;
    bool _selecting = false;
    bool _moduleAdded = false;
    bool _inUpdate = false;
    bool _releaseRequested = false;
    bool _mouseFromTouch = false;
    Vector2 _mouseFromTouchAt;
    std::vector<RaycastResult> _hits;
    std::vector<Canvas*> _canvases;
    FocusNavigator _navigator;

    // Ray casts of this frame and the ones before, while the UI stood still: a pointer held or resting
    // in one place is not cast again every frame.
    struct CachedHit {
        Vector2 at;
        RaycastResult hit;
    };
    std::array<CachedHit, 4> _cachedHits{};
    size_t _cachedCount = 0;
    size_t _cachedNext = 0;
    uint64_t _cachedUiChanges = 0;
    std::array<WorldCanvasPlace, 4> _cachedPlaces{};
    size_t _cachedPlaceCount = 0;
};

// ---- templates -------------------------------------------------------------------------------------------

template <class Handler, class Fn>
bool EventSystem::Execute(SceneObject* target, const char* name, Fn&& fn) {
    if (!target || target->isDestroyed() || !target->activeInHierarchy()) return false;
    // A handler may add components; send to the ones there now (without allocating for the usual few).
    Component* few[8];
    std::vector<Component*> many;
    size_t count = 0;
    for (const auto& c : target->components()) {
        if (!dynamic_cast<Handler*>(c.get())) continue;
        if (count < 8) {
            few[count] = c.get();
        } else {
            if (many.empty()) many.assign(few, few + 8);
            many.push_back(c.get());
        }
        ++count;
    }
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = many.empty() ? few[i] : many[i];
        if (!c->isActiveAndEnabled() || c->isDestroyed()) continue;
        any = true;
        Handler* h = dynamic_cast<Handler*>(c);
        detail::GuardedCall(*c, name, [&] { fn(*h); });
    }
    return any;
}

template <class Handler, class Fn>
SceneObject* EventSystem::ExecuteHierarchy(SceneObject* start, const char* name, Fn&& fn) {
    for (SceneObject* o = start; o; o = o->parent())
        if (Execute<Handler>(o, name, fn)) return o;
    return nullptr;
}

template <class Handler>
SceneObject* EventSystem::GetEventHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent()) {
        if (o->isDestroyed()) continue;
        for (const auto& c : o->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroyed()) return o;
    }
    return nullptr;
}

}  // namespace engine
