#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace engine {

Engine::Engine() {
    if (_current) Log::Error("A second Engine was created; the newest one is now current");
    _current = this;
    _activeSceneOwned = std::make_unique<Scene>("Untitled");
    _activeScene = _activeSceneOwned.get();
    _persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
}

// Owned modules first, then the added ones. By index: a module may be made (Own) or added during a hook.
template <class F>
void Engine::ForEachModule(F&& call) {
    for (size_t i = 0; i < _owned.size(); ++i)
        call(*_owned[i].module);
    for (size_t i = 0; i < _modules.size(); ++i)
        call(*_modules[i]);
}

void Engine::UnloadAllScenes() {
    _routines.Clear();
    ForEachModule([](EngineModule& m) { m.OnUnloadAll(); });
    while (!_activeScene->_roots.empty())
        DestroyImmediate(_activeScene->_roots.back());
    while (!_persistentScene->_roots.empty())
        DestroyImmediate(_persistentScene->_roots.back());
    _destroyObjects.clear();
    _destroyComponents.clear();
}

Engine::~Engine() {
    _shuttingDown = true;
    UnloadAllScenes();
    _routines.Clear();
    // Again, for what the OnDestroys of the unloaded objects started.
    ForEachModule([](EngineModule& m) { m.OnUnloadAll(); });
    if (_current == this) _current = nullptr;
    // Newest first: a module may lean on the ones made before it.
    while (!_owned.empty()) {
        std::unique_ptr<EngineModule> module = std::move(_owned.back().module);
        _owned.pop_back();
        module.reset();
    }
}

void Engine::AddModule(EngineModule* module) {
    if (module && std::find(_modules.begin(), _modules.end(), module) == _modules.end())
        _modules.push_back(module);
}

void Engine::RemoveModule(EngineModule* module) {
    _modules.erase(std::remove(_modules.begin(), _modules.end(), module), _modules.end());
}

// ---- objects and components -------------------------------------------------------------------------

SceneObject* Engine::CreateObject(std::string name, bool rect, SceneObject* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name), rect));
    SceneObject* o = owned.get();
    if (!_freeSlots.empty()) {
        o->_slot = _freeSlots.back();
        _freeSlots.pop_back();
        _objects[o->_slot] = std::move(owned);
    } else {
        o->_slot = _objects.size();
        _objects.push_back(std::move(owned));
    }
    if (parent && !parent->_pendingDestroy) {
        o->_parent = parent;
        o->_scene = parent->_scene;
        parent->_children.push_back(o);
        parent->MarkLayoutDirty();
        o->_activeInHierarchy = parent->_activeInHierarchy;
    } else {
        o->_scene = _activeScene;
        _activeScene->_roots.push_back(o);
    }
    return o;
}

const std::vector<Component*>& Engine::TypeListFor(const void* key, bool (*matches)(const Component*)) const {
    for (const auto& list : _typeLists)
        if (list->key == key) return list->components;
    auto list = std::make_unique<TypeList>();
    list->key = key;
    list->matches = matches;
    for (Component* c : _registry)
        if (c && matches(c)) list->components.push_back(c);
    _typeLists.push_back(std::move(list));
    return _typeLists.back()->components;
}

void Engine::ForgetInTypeLists(Component* c) {
    for (const auto& list : _typeLists)
        if (list->matches(c)) std::erase(list->components, c);
}

void Engine::RegisterComponent(Component* c) {
    c->_registryIndex = _registry.size();
    _registry.push_back(c);
    for (const auto& list : _typeLists)
        if (list->matches(c)) list->components.push_back(c);
    ++_liveComponents;
    if (_constructionDepth > 0) {
        _pendingAwake.push_back(c);
        return;
    }
    if (c->_object->_activeInHierarchy && !c->_object->_pendingDestroy) Activate(c);
}

Engine::ConstructionScope::ConstructionScope() : _start(Engine::Current()->_pendingAwake.size()) {
    ++Engine::Current()->_constructionDepth;
}

Engine::ConstructionScope::~ConstructionScope() {
    Engine* e = Engine::Current();
    if (--e->_constructionDepth > 0) return;
    // Awake and OnEnable in creation order, now that every designer value of the tree is set. Inside a
    // running wake-up only this scope's own components: the earlier ones must wait for the Awake that
    // opened this scope to finish (a later screen reads what an earlier controller's Awake made).
    const size_t from = e->_wakingDepth > 0 ? _start : 0;
    ++e->_wakingDepth;
    for (size_t i = from; i < e->_pendingAwake.size(); ++i) {
        Component* c = e->_pendingAwake[i];
        if (c->_destroyed || c->_awoken) continue;
        if (c->_object->_activeInHierarchy && !c->_object->_pendingDestroy) e->Activate(c);
    }
    --e->_wakingDepth;
    if (from < e->_pendingAwake.size())
        e->_pendingAwake.erase(e->_pendingAwake.begin() + static_cast<std::ptrdiff_t>(from),
                               e->_pendingAwake.end());
}

// Brings a component whose object is active up to date: Awake once, then OnEnable if enabled.
void Engine::Activate(Component* c) {
    if (!c->_awoken) {
        c->_awoken = true;
        detail::GuardedCall(*c, "Awake", [c] { c->Awake(); });
    }
    if (c->_destroyed || c->_object->_pendingDestroy || !c->_object->_activeInHierarchy) return;
    if (c->_enabled && !c->_enabledNotified) {
        c->_enabledNotified = true;
        detail::GuardedCall(*c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->_started && !c->_startQueued) {
            c->_startQueued = true;
            _startQueue.push_back(c);
        }
    }
}

void Engine::Deactivate(Component* c, bool objectDeactivated) {
    if (c->_enabledNotified) {
        c->_enabledNotified = false;
        detail::GuardedCall(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (objectDeactivated) _routines.StopAll(c);
}

std::vector<Component*>& Engine::Scratch() {
    if (_scratchDepth == _scratch.size()) _scratch.emplace_back();
    std::vector<Component*>& v = _scratch[_scratchDepth++];
    v.clear();
    return v;
}

void Engine::ReleaseScratch() {
    --_scratchDepth;
}

void Engine::CollectComponents(SceneObject* root, std::vector<Component*>& out) {
    for (auto& c : root->_components)
        out.push_back(c.get());
    for (SceneObject* child : root->_children)
        CollectComponents(child, out);
}

void Engine::OnActiveChanged(SceneObject* root) {
    std::vector<Component*>& list = Scratch();
    CollectComponents(root, list);
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->_destroyed) continue;
        if (c->_object->_activeInHierarchy) {
            if (_constructionDepth > 0 && !c->_awoken) continue;  // woken when construction ends
            if (!c->_object->_pendingDestroy) Activate(c);
        } else {
            Deactivate(c, true);
        }
    }
    ReleaseScratch();
}

void Engine::OnComponentEnabledChanged(Component* c) {
    if (c->_destroyed || !c->_object->_activeInHierarchy) return;
    if (c->_enabled) {
        if (_constructionDepth > 0 && !c->_awoken) return;
        Activate(c);
    } else {
        Deactivate(c, false);
    }
}

void Engine::OnLayerChanged(SceneObject* object) {
    ForEachModule([object](EngineModule& m) { m.OnLayerChanged(object); });
}

void Engine::QueueDestroy(SceneObject* object) {
    // Always deferred, even outside a frame: the caller may be in the middle of the object's own hooks.
    if (object->_pendingDestroy) return;
    object->MarkLayoutDirty();
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_pendingDestroy = true;
        for (SceneObject* c : o->_children)
            stack.push_back(c);
    }
    _destroyObjects.push_back(object);
}

void Engine::QueueDestroy(Component* component) {
    if (component->_destroyed) return;
    component->_destroyed = true;
    component->_object->MarkLayoutDirty();
    _destroyComponents.push_back(component);
}

void Engine::FreeComponent(Component* c) {
    c->_destroyed = true;
    Deactivate(c, true);
    if (c->_awoken) detail::GuardedCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
    _routines.StopAll(c);
    if (c->_startQueued)
        _startQueue.erase(std::remove(_startQueue.begin(), _startQueue.end(), c), _startQueue.end());
    _pendingAwake.erase(std::remove(_pendingAwake.begin(), _pendingAwake.end(), c), _pendingAwake.end());
    _registry[c->_registryIndex] = nullptr;
    _registryHasHoles = true;
    ForgetInTypeLists(c);
    --_liveComponents;
    c->_object->MarkLayoutDirty();
    auto& owned = c->_object->_components;
    auto it = std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; });
    if (it != owned.end()) owned.erase(it);
}

void Engine::DestroyImmediate(SceneObject* object) {
    // Tell the components first, while the whole tree still exists.
    std::vector<Component*> list;
    CollectComponents(object, list);
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_pendingDestroy = true;
        for (SceneObject* c : o->_children)
            stack.push_back(c);
    }
    for (Component* c : list) {
        if (c->_enabledNotified) {
            c->_enabledNotified = false;
            detail::GuardedCall(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (Component* c : list) {
        if (!c->_destroyed && c->_awoken) detail::GuardedCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
        c->_destroyed = true;
        _routines.StopAll(c);
    }
    // Detach from the parent or the scene's roots.
    if (object->_parent) object->_parent->MarkLayoutDirty();
    std::vector<SceneObject*>& siblings =
        object->_parent ? object->_parent->_children : object->_scene->_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->_parent = nullptr;
    FreeObjectTree(object);
}

void Engine::FreeObjectTree(SceneObject* object) {
    for (SceneObject* child : object->_children) {
        child->_parent = nullptr;
        FreeObjectTree(child);
    }
    object->_children.clear();
    ForEachModule([object](EngineModule& m) { m.OnObjectDestroyed(object); });
    for (auto& c : object->_components) {
        Component* raw = c.get();
        if (raw->_startQueued)
            _startQueue.erase(std::remove(_startQueue.begin(), _startQueue.end(), raw), _startQueue.end());
        _registry[raw->_registryIndex] = nullptr;
        _registryHasHoles = true;
        ForgetInTypeLists(raw);
        --_liveComponents;
    }
    if (!_pendingAwake.empty()) {
        _pendingAwake.erase(std::remove_if(_pendingAwake.begin(), _pendingAwake.end(),
                                           [object](Component* c) { return c->_object == object; }),
                            _pendingAwake.end());
    }
    object->_components.clear();
    size_t slot = object->_slot;
    _objects[slot].reset();
    _freeSlots.push_back(slot);
}

void Engine::MoveToPersistent(SceneObject* root) {
    if (root->_scene == _persistentScene.get()) return;
    auto& roots = root->_scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    _persistentScene->_roots.push_back(root);
    root->SetSceneRecursive(_persistentScene.get());
}

void Engine::CompactRegistry() {
    if (!_registryHasHoles) return;
    size_t out = 0;
    for (size_t i = 0; i < _registry.size(); ++i) {
        Component* c = _registry[i];
        if (!c) continue;
        c->_registryIndex = out;
        _registry[out++] = c;
    }
    _registry.resize(out);
    _registryHasHoles = false;
}

// ---- the frame --------------------------------------------------------------------------------------

void Engine::Tick(float realDeltaSeconds) {
    TimeState& t = _time;
    float unscaled = std::clamp(realDeltaSeconds, 0.0f, t.maxDelta);
    t.unscaledDelta = unscaled;
    t.delta = unscaled * t.timeScale;
    t.time += t.delta;
    t.unscaledTime += unscaled;
    ++t.frameCount;
    _inFrame = true;

    ForEachModule([](EngineModule& m) { m.PollEvents(); });

    // Fixed steps follow scaled time: none while paused. Long stalls run at most a few steps.
    _fixedAccumulator += t.delta;
    int steps = 0;
    while (_fixedAccumulator >= t.fixedDelta - 1e-7 && steps < 8) {
        _fixedAccumulator -= t.fixedDelta;
        ++steps;
        ForEachModule([&t](EngineModule& m) { m.FixedStep(t.fixedDelta); });
    }
    if (steps == 8) _fixedAccumulator = 0;

    RunStarts();
    RunUpdates();
    _routines.Tick();
    ForEachModule([&t](EngineModule& m) { m.AfterRoutines(t.delta, t.unscaledDelta); });
    RunLateUpdates();
    ForEachModule([](EngineModule& m) { m.Render(); });
    EndOfFrame();
    _inFrame = false;
}

void Engine::RunStarts() {
    // Components enabled during a Start get theirs in the same pass, before the first Update.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        c->_startQueued = false;
        if (c->_destroyed || c->_started) continue;
        if (!c->isActiveAndEnabled() || c->_object->_pendingDestroy) continue;  // queued again when enabled
        c->_started = true;
        detail::GuardedCall(*c, "Start", [c] { c->Start(); });
    }
    _startQueue.clear();
}

void Engine::RunUpdates() {
    const size_t count = _registry.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _registry[i];
        if (!c || !c->_started || !c->_enabled || c->_destroyed || !c->_object->_activeInHierarchy ||
            c->_object->_pendingDestroy)
            continue;
        detail::GuardedCall(*c, "Update", [c] { c->Update(); });
    }
}

void Engine::RunLateUpdates() {
    const size_t count = _registry.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _registry[i];
        if (!c || !c->_started || !c->_enabled || c->_destroyed || !c->_object->_activeInHierarchy ||
            c->_object->_pendingDestroy)
            continue;
        detail::GuardedCall(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

void Engine::FlushDestroyed() {
    ProcessDestroyQueue();
}

void Engine::EndOfFrame() {
    ProcessDestroyQueue();
    ProcessSceneLoads();
    ProcessDestroyQueue();
    ForEachModule([](EngineModule& m) { m.EndFrame(); });
    CompactRegistry();
}

void Engine::ProcessDestroyQueue() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(_destroyComponents);
        for (Component* c : comps)
            if (!c->_object->_pendingDestroy) FreeComponent(c);
        std::vector<SceneObject*> objs;
        objs.swap(_destroyObjects);
        for (SceneObject* o : objs) {
            // A child whose ancestor is destroyed in the same batch goes with it.
            bool underAnother = false;
            for (SceneObject* p = o->_parent; p; p = p->_parent)
                if (std::find(objs.begin(), objs.end(), p) != objs.end()) underAnother = true;
            if (!underAnother) DestroyImmediate(o);
        }
    }
}

// ---- scenes -----------------------------------------------------------------------------------------

bool Engine::RequestSceneLoad(const std::string& name) {
    if (!_sceneManager.Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    if (_inFrame) {
        _pendingSceneLoad = name;
    } else {
        SwitchScene(name);
    }
    return true;
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneLoadAsync(const std::string& name) {
    if (!_sceneManager.Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    _asyncLoad = std::make_shared<AsyncOperation>();
    _asyncLoad->_sceneName = name;
    return _asyncLoad;
}

void Engine::ProcessSceneLoads() {
    if (!_pendingSceneLoad.empty()) {
        std::string name;
        name.swap(_pendingSceneLoad);
        SwitchScene(name);
    }
    if (!_asyncLoad) return;
    AsyncOperation& op = *_asyncLoad;
    const SceneDefinition* def = _sceneManager.Find(op._sceneName);
    if (!def) {
        _asyncLoad.reset();
        return;
    }
    const size_t total = def->preload.size();
    if (op._nextStep < total) {
        bool finished = true;
        try {
            finished = def->preload[op._nextStep]();
        } catch (const std::exception& ex) {
            Log::Exception(ex.what(), "SceneManager.Preload ()");
        }
        if (finished) ++op._nextStep;
    }
    op._progress = total == 0 ? 0.9f : 0.9f * static_cast<float>(op._nextStep) / static_cast<float>(total);
    if (op._nextStep >= total && op._allowActivation) {
        std::shared_ptr<AsyncOperation> keep = _asyncLoad;
        _asyncLoad.reset();
        SwitchScene(op._sceneName);
        op._progress = 1;
        op._done = true;
    }
}

void Engine::SwitchScene(const std::string& name) {
    const SceneDefinition* def = _sceneManager.Find(name);
    if (!def) return;
    std::string sceneName = def->name;
    auto build = def->build;
    while (!_activeScene->_roots.empty())
        DestroyImmediate(_activeScene->_roots.back());
    _activeSceneOwned = std::make_unique<Scene>(sceneName);
    _activeScene = _activeSceneOwned.get();
    _time.levelLoadTime = _time.time;
    {
        ConstructionScope scope;
        try {
            if (build) build(*_activeScene);
        } catch (const std::exception& ex) {
            Log::Exception(ex.what(), "SceneManager.Build (" + sceneName + ")");
        }
    }
}

// ---- scene manager and prefabs -----------------------------------------------------------------------

void SceneManager::Register(SceneDefinition definition) {
    for (auto& d : _definitions) {
        if (d.name == definition.name) {
            d = std::move(definition);
            return;
        }
    }
    _definitions.push_back(std::move(definition));
}

bool SceneManager::Has(const std::string& name) const {
    return Find(name) != nullptr;
}

const SceneDefinition* SceneManager::Find(const std::string& name) const {
    for (auto& d : _definitions)
        if (d.name == name) return &d;
    return nullptr;
}

bool SceneManager::LoadScene(const std::string& name) {
    return Engine::Current()->RequestSceneLoad(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current()->RequestSceneLoadAsync(name);
}

Scene* SceneManager::activeScene() const {
    return Engine::Current()->activeScene();
}

SceneObject* Prefab::Instantiate(SceneObject* parent) const {
    if (!_builder) {
        Log::Error("Prefab '" + _name + "' has nothing to build");
        return nullptr;
    }
    SceneObject* root = nullptr;
    {
        Engine::ConstructionScope scope;
        root = _builder(parent);
        if (root) root->SetPrefab(this);
    }
    return root;
}

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent) {
    if (!original || !original->prefab()) {
        Log::Error("Cannot copy '" + (original ? original->name() : std::string("null")) +
                   "': it was not built from a prefab");
        return nullptr;
    }
    return original->prefab()->Instantiate(parent);
}

}  // namespace engine
