#pragma once
// Behaviour attached to a scene object. The engine calls the lifecycle hooks at fixed moments:
//
//   Awake        once, when the component exists and its object is first active in the hierarchy
//                (components added while a scene or prefab is being built wait until building ends,
//                so every designer value is in place first)
//   OnEnable     after Awake, and whenever the component or its object becomes enabled/active again
//   Start        once, before the component's first Update (in the first frame it is enabled)
//   Update       every frame, in creation order, for enabled components on active objects
//   LateUpdate   every frame, after Update, routines and tweens
//   OnTrigger*   when a 2D trigger contact begins, continues or ends (physics step, before Update)
//   OnDisable    when the component or its object stops being enabled/active, and before OnDestroy
//   OnDestroy    when the component or its object is destroyed (at the end of the frame)
//
// Deactivating an object ends the timed routines of its components. An exception thrown from a hook is
// caught by the engine, written to the log stream as an exception, and the game carries on.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider2D;
class Engine;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* sceneObject() const { return _object; }
    Transform& transform() const { return _object->transform(); }
    RectTransform* rectTransform() const { return _object->rectTransform(); }
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return _enabled && _object && _object->activeInHierarchy(); }
    bool isDestroyed() const { return _destroyed; }
    // Readable type name for logs ("PlayerController").
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const {
        return _object->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return _object->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return _object->GetComponentInParent<T>();
    }

    // Type facts that the UI passes keep per component, so that a tree walked every frame asks each
    // component its type once in its life rather than on every walk (engine/ui/ComponentKinds.h).
    // 0 until first asked.
    uint16_t cachedKinds() const { return _cachedKinds; }
    void SetCachedKinds(uint16_t kinds) const { _cachedKinds = kinds; }

    // Timed routines run after Update each frame; see Routine.h.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Destroys this component at the end of the frame.
    static void Destroy(Component* component);

    // Whether the component sets the places of its object's children (a layout group). A child that
    // merely moves under a parent without one needs no layout pass.
    virtual bool placesChildren() const { return false; }

  protected:
    // A value that layout passes read changed (a label's text, a group's spacing): lays out again.
    void MarkLayoutDirty() const {
        if (_object) _object->MarkLayoutDirty();
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  private:
    friend class Engine;
    friend class SceneObject;
    friend class ComponentHooks;

    SceneObject* _object = nullptr;
    size_t _registryIndex = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _enabledNotified = false;  // OnEnable delivered and OnDisable not yet
    bool _destroyed = false;
    mutable uint16_t _cachedKinds = 0;
};

// The engine's and physics bridge's door to the protected hooks.
class ComponentHooks {
  public:
    static void TriggerEnter(Component& c, Collider2D& other);
    static void TriggerStay(Component& c, Collider2D& other);
    static void TriggerExit(Component& c, Collider2D& other);
};

// SceneObject templates that need the complete Component type.
template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : _children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (SceneObject* child : _children)
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
