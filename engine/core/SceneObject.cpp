#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace engine {

SceneObject::SceneObject(std::string name, bool rect) : name_(std::move(name)) {
    if (rect)
        transform_ = std::make_unique<RectTransform>(this);
    else
        transform_ = std::make_unique<Transform>(this);
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    return Engine::Current()->CreateObject(std::move(name), false, parent);
}

SceneObject* SceneObject::CreateWithRect(std::string name, SceneObject* parent) {
    return Engine::Current()->CreateObject(std::move(name), true, parent);
}

void SceneObject::Destroy(SceneObject* object) {
    if (object && Engine::Current()) Engine::Current()->QueueDestroy(object);
}

namespace {
SceneObject* FindIn(const std::vector<SceneObject*>& list, std::string_view name) {
    for (SceneObject* o : list) {
        if (!o->activeInHierarchy() || o->isDestroyed()) continue;
        if (o->name() == name) return o;
        if (SceneObject* hit = FindIn(o->children(), name)) return hit;
    }
    return nullptr;
}
}  // namespace

SceneObject* SceneObject::Find(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (SceneObject* o = FindIn(e->activeScene()->rootObjects(), name)) return o;
    return FindIn(e->persistentScene()->rootObjects(), name);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " is outside 0-31 on " + name_);
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    Engine::Current()->OnLayerChanged(this);
}

void SceneObject::MarkLayoutDirty() {
    ++uiChanges_;
    layoutDirty_ = true;
    // A marked object's parents are all marked, so the walk stops at the first one that is.
    for (SceneObject* p = parent_; p && !p->layoutDirty_; p = p->parent_)
        p->layoutDirty_ = true;
}

void SceneObject::ClearLayoutDirty() {
    layoutDirty_ = false;
    for (SceneObject* c : children_)
        if (c->layoutDirty_) c->ClearLayoutDirty();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    MarkLayoutDirty();
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if ((active && parentActive) == activeInHierarchy_) return;
    RecomputeActive(parentActive);
    Engine::Current()->OnActiveChanged(this);
}

void SceneObject::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (SceneObject* c : children_)
        c->RecomputeActive(activeInHierarchy_);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int SceneObject::GetSiblingIndex() const {
    const std::vector<SceneObject*>& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    std::vector<SceneObject*>& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1));
    // Brought to the front every frame by some screens: a move to where it already is changes nothing.
    if (list.begin() + static_cast<std::ptrdiff_t>(at) == it) return;
    MarkLayoutDirty();
    list.erase(it);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c;
        if (SceneObject* hit = c->FindChild(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("Cannot parent " + name_ + " under itself or one of its children");
        return;
    }
    Vector3 worldPos = transform_->position();
    Quaternion worldRot = transform_->rotation();
    Vector3 worldScale = transform_->lossyScale();

    if (parent_) parent_->MarkLayoutDirty();
    std::vector<SceneObject*>& oldList = parent_ ? parent_->children_ : scene_->roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = parent;
    MarkLayoutDirty();
    Scene* newScene = parent ? parent->scene_ : scene_;
    if (parent)
        parent->children_.push_back(this);
    else
        newScene->roots_.push_back(this);
    if (newScene != scene_) SetSceneRecursive(newScene);

    if (worldPositionStays) {
        transform_->SetRotation(worldRot);
        Vector3 ps = parent ? parent->transform().lossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_->SetLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
        transform_->SetPosition(worldPos);
    }

    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool was = activeInHierarchy_;
    RecomputeActive(parentActive);
    if (was != activeInHierarchy_) Engine::Current()->OnActiveChanged(this);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (SceneObject* c : children_)
        c->SetSceneRecursive(scene);
}

void SceneObject::DontDestroyOnLoad() {
    if (parent_) {
        Log::Warning("DontDestroyOnLoad only works on root objects: " + name_);
        return;
    }
    Engine::Current()->MoveToPersistent(this);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    placesChildren_ = placesChildren_ || c->placesChildren();
    MarkLayoutDirty();
    Engine::Current()->RegisterComponent(c);
}

}  // namespace engine
