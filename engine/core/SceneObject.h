#pragma once
// A node of the scene: name, tag, physics layer, active flag, a place in the hierarchy, a Transform (or a
// RectTransform for UI), and the components that give it behaviour. Objects are owned by the engine;
// code holds plain pointers to them. Destroy() takes effect at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RectTransform.h"

namespace engine {

class Component;
class Scene;
class Prefab;

class SceneObject {
  public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Creates an object in the active scene (or under `parent`, in the parent's scene).
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    static SceneObject* CreateWithRect(std::string name, SceneObject* parent = nullptr);
    // Destroyed at the end of the frame, with its children and components.
    static void Destroy(SceneObject* object);
    // First active object of that name anywhere in the loaded scenes; nullptr when none.
    static SceneObject* Find(std::string_view name);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool isDestroyed() const { return _pendingDestroy; }

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    RectTransform* rectTransform() const { return _transform->AsRect(); }

    SceneObject* parent() const { return _parent; }
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local values stay.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& children() const { return _children; }
    // Room for that many children, so that parenting objects to this one during play (drops put on the
    // ice) allocates nothing.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    int childCount() const { return static_cast<int>(_children.size()); }
    SceneObject* GetChild(int index) const;
    SceneObject* firstChild() const { return _children.empty() ? nullptr : _children.front(); }
    SceneObject* lastChild() const { return _children.empty() ? nullptr : _children.back(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const SceneObject* ancestor) const;
    // Direct or deeper child by name ("Panel/Title" walks a path).
    SceneObject* FindChild(std::string_view path) const;

    Scene* scene() const { return _scene; }
    // Keeps this root object (and its children) alive across scene loads.
    void DontDestroyOnLoad();
    // The prefab this object was built from, if any; Instantiate(object) builds it again.
    const Prefab* prefab() const { return _prefab; }
    void SetPrefab(const Prefab* prefab) { _prefab = prefab; }

    // Something a layout pass reads changed here: the rectangle, the children, the components or their
    // layout values. Marks this object and its parents, so that the canvas above lays out again at its
    // next pass (and only then). Canvases clear the marks of what they lay out.
    void MarkLayoutDirty();
    bool layoutDirty() const { return _layoutDirty; }
    // Whether a component that places children was ever added here (kept once set: it only makes a
    // child's move cost a layout pass).
    bool placesChildren() const { return _placesChildren; }
    // Clears the mark of this object and of everything below it.
    void ClearLayoutDirty();

    // Counts changes that may move what a pointer hits on a canvas: every layout mark, and transforms,
    // activation, components and draw order inside the UI. A pointer held still is ray-cast again only
    // when this has moved on.
    static uint64_t uiChangeCount() { return _uiChanges; }
    static void NoteUiChange() { ++_uiChanges; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    SceneObject(std::string name, bool rect);
    void AttachComponent(std::unique_ptr<Component> component);
    void RecomputeActive(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _pendingDestroy = false;
    bool _layoutDirty = true;  // a new object has not been laid out
    bool _placesChildren = false;
    std::unique_ptr<Transform> _transform;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    const Prefab* _prefab = nullptr;
    size_t _slot = 0;  // index in the engine's object table
    static inline uint64_t _uiChanges = 0;
};

}  // namespace engine
