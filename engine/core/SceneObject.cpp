/*
 * Keeps the object tree, its cached flags and the engine in step. A child hangs in its parent's
 * list, or in its scene's root list when it has no parent, so sibling and parenting code first
 * picks the right list. Active state is cached per object and pushed down the tree, while layout
 * marks climb to the parents. Creation, destruction, scene moves and component registration are
 * handed to the current Engine, and it hears of an activation change only after the flags of the
 * whole subtree are updated.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace engine {

SceneObject::SceneObject(std::string name, bool rect) : _name(std::move(name)) {
    if (rect)
        _transform = std::make_unique<RectTransform>(this);
    else
        _transform = std::make_unique<Transform>(this);
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    // Needs a current Engine, unlike Destroy and Find, which do nothing without one.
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
        // Skipping an inactive object skips its subtree too, which loses nothing, since everything
        // below it is inactive as well. The search is depth-first, so a match deep under the first
        // root beats a later root of that name.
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
        Log::Error("Layer " + std::to_string(layer) + " is outside 0-31 on " + _name);
        return;
    }
    if (_layer == layer) return;
    _layer = layer;
    Engine::Current()->OnLayerChanged(this);
}

void SceneObject::MarkLayoutDirty() {
    // Counted even when the object is already marked, because each change may move what a pointer
    // hits.
    ++_uiChanges;
    _layoutDirty = true;
    // A marked object's parents are all marked, so the walk stops at the first one that is.
    for (SceneObject* p = _parent; p && !p->_layoutDirty; p = p->_parent)
        p->_layoutDirty = true;
}

void SceneObject::ClearLayoutDirty() {
    _layoutDirty = false;
    for (SceneObject* c : _children)
        if (c->_layoutDirty) c->ClearLayoutDirty();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    MarkLayoutDirty();
    bool parentActive = _parent ? _parent->_activeInHierarchy : true;
    // Under an inactive parent only the object's own flag changes: true && false equals the cached
    // false, so nobody is told. The new flag counts once the parent is activated and recomputes
    // its children.
    if ((active && parentActive) == _activeInHierarchy) return;
    RecomputeActive(parentActive);
    Engine::Current()->OnActiveChanged(this);
}

void SceneObject::RecomputeActive(bool parentActive) {
    _activeInHierarchy = _activeSelf && parentActive;
    for (SceneObject* c : _children)
        c->RecomputeActive(_activeInHierarchy);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int SceneObject::GetSiblingIndex() const {
    const std::vector<SceneObject*>& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    std::vector<SceneObject*>& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    // Clamping lets SetAsLastSibling pass a huge index: 1 << 30 in a list of 4 becomes 3. The
    // result is the final position after removal: moving A to 2 in A B C D gives B C D, then B C A
    // D.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1));
    // Brought to the front every frame by some screens: a move to where it already is changes nothing.
    if (list.begin() + static_cast<std::ptrdiff_t>(at) == it) return;
    MarkLayoutDirty();
    list.erase(it);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = _parent; p; p = p->_parent)
        if (p == ancestor) return true;
    return false;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* c : _children) {
        if (c->_name != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name: if the first "Panel" has no "Title", the next "Panel" is
        // tried.
        if (SceneObject* hit = c->FindChild(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make the walks up and down the tree endless.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("Cannot parent " + _name + " under itself or one of its children");
        return;
    }
    // Read before relinking, because world values are worked out through the current parent.
    Vector3 worldPos = _transform->position();
    Quaternion worldRot = _transform->rotation();
    Vector3 worldScale = _transform->lossyScale();

    // The old parent must be marked here; the later mark climbs only the new chain.
    if (_parent) _parent->MarkLayoutDirty();
    std::vector<SceneObject*>& oldList = _parent ? _parent->_children : _scene->_roots;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    _parent = parent;
    _transform->InvalidateWorld();
    MarkLayoutDirty();
    Scene* newScene = parent ? parent->_scene : _scene;
    if (parent)
        parent->_children.push_back(this);
    else
        newScene->_roots.push_back(this);
    if (newScene != _scene) SetSceneRecursive(newScene);

    if (worldPositionStays) {
        _transform->SetRotation(worldRot);
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. An axis where the
        // parent's scale is 0 takes the world value unchanged.
        Vector3 ps = parent ? parent->transform().lossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        _transform->SetLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
        _transform->SetPosition(worldPos);
    }

    bool parentActive = _parent ? _parent->_activeInHierarchy : true;
    bool was = _activeInHierarchy;
    RecomputeActive(parentActive);
    if (was != _activeInHierarchy) Engine::Current()->OnActiveChanged(this);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (SceneObject* c : _children)
        c->SetSceneRecursive(scene);
}

void SceneObject::DontDestroyOnLoad() {
    if (_parent) {
        Log::Warning("DontDestroyOnLoad only works on root objects: " + _name);
        return;
    }
    Engine::Current()->MoveToPersistent(this);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointer and ownership are set before registration, so the engine receives a
    // component already attached to its object.
    c->_object = this;
    _components.push_back(std::move(component));
    _placesChildren = _placesChildren || c->placesChildren();
    _transform->InvalidateHitBounds();  // it may be something pointers hit
    MarkLayoutDirty();
    Engine::Current()->RegisterComponent(c);
}

}  // namespace engine
