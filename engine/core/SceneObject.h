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

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroyed() const { return pendingDestroy_; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    RectTransform* rectTransform() const { return transform_->AsRect(); }

    SceneObject* parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local values stay.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    // Room for that many children, so that parenting objects to this one during play (drops put on the
    // ice) allocates nothing.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    SceneObject* firstChild() const { return children_.empty() ? nullptr : children_.front(); }
    SceneObject* lastChild() const { return children_.empty() ? nullptr : children_.back(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const SceneObject* ancestor) const;
    // Direct or deeper child by name ("Panel/Title" walks a path).
    SceneObject* FindChild(std::string_view path) const;

    Scene* scene() const { return scene_; }
    // Keeps this root object (and its children) alive across scene loads.
    void DontDestroyOnLoad();
    // The prefab this object was built from, if any; Instantiate(object) builds it again.
    const Prefab* prefab() const { return prefab_; }
    void SetPrefab(const Prefab* prefab) { prefab_ = prefab; }

    // Something a layout pass reads changed here: the rectangle, the children, the components or their
    // layout values. Marks this object and its parents, so that the canvas above lays out again at its
    // next pass (and only then). Canvases clear the marks of what they lay out.
    void MarkLayoutDirty();
    bool layoutDirty() const { return layoutDirty_; }
    // Whether a component that places children was ever added here (kept once set: it only makes a
    // child's move cost a layout pass).
    bool placesChildren() const { return placesChildren_; }
    // Clears the mark of this object and of everything below it.
    void ClearLayoutDirty();

    // Counts changes that may move what a pointer hits on a canvas: every layout mark, and transforms,
    // activation, components and draw order inside the UI. A pointer held still is ray-cast again only
    // when this has moved on.
    static uint64_t uiChangeCount() { return uiChanges_; }
    static void NoteUiChange() { ++uiChanges_; }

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
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    SceneObject(std::string name, bool rect);
    void AttachComponent(std::unique_ptr<Component> component);
    void RecomputeActive(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool layoutDirty_ = true;  // a new object has not been laid out
    bool placesChildren_ = false;
    std::unique_ptr<Transform> transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    const Prefab* prefab_ = nullptr;
    size_t slot_ = 0;  // index in the engine's object table
    static inline uint64_t uiChanges_ = 0;
};

}  // namespace engine
