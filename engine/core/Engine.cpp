#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace engine {

Engine::Engine() {
    if (current_) Log::Error("A second Engine was created; the newest one is now current");
    current_ = this;
    Time::s_ = Time::State{};
    activeSceneOwned_ = std::make_unique<Scene>("Untitled");
    activeScene_ = activeSceneOwned_.get();
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

// Owned modules first, then the added ones. By index: a module may be made (Own) or added during a hook.
template <class F>
void Engine::ForEachModule(F&& call) {
    for (size_t i = 0; i < owned_.size(); ++i)
        call(*owned_[i].module);
    for (size_t i = 0; i < modules_.size(); ++i)
        call(*modules_[i]);
}

void Engine::UnloadAllScenes() {
    routines_.Clear();
    ForEachModule([](EngineModule& m) { m.OnUnloadAll(); });
    while (!activeScene_->roots_.empty())
        DestroyImmediate(activeScene_->roots_.back());
    while (!persistentScene_->roots_.empty())
        DestroyImmediate(persistentScene_->roots_.back());
    destroyObjects_.clear();
    destroyComponents_.clear();
}

Engine::~Engine() {
    shuttingDown_ = true;
    UnloadAllScenes();
    routines_.Clear();
    // Again, for what the OnDestroys of the unloaded objects started.
    ForEachModule([](EngineModule& m) { m.OnUnloadAll(); });
    if (current_ == this) current_ = nullptr;
    // Newest first: a module may lean on the ones made before it.
    while (!owned_.empty()) {
        std::unique_ptr<EngineModule> module = std::move(owned_.back().module);
        owned_.pop_back();
        module.reset();
    }
}

void Engine::AddModule(EngineModule* module) {
    if (module && std::find(modules_.begin(), modules_.end(), module) == modules_.end())
        modules_.push_back(module);
}

void Engine::RemoveModule(EngineModule* module) {
    modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

// ---- objects and components -------------------------------------------------------------------------

SceneObject* Engine::CreateObject(std::string name, bool rect, SceneObject* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name), rect));
    SceneObject* o = owned.get();
    if (!freeSlots_.empty()) {
        o->slot_ = freeSlots_.back();
        freeSlots_.pop_back();
        objects_[o->slot_] = std::move(owned);
    } else {
        o->slot_ = objects_.size();
        objects_.push_back(std::move(owned));
    }
    if (parent && !parent->pendingDestroy_) {
        o->parent_ = parent;
        o->scene_ = parent->scene_;
        parent->children_.push_back(o);
        parent->MarkLayoutDirty();
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        o->scene_ = activeScene_;
        activeScene_->roots_.push_back(o);
    }
    return o;
}

const std::vector<Component*>& Engine::TypeListFor(const void* key, bool (*matches)(const Component*)) const {
    for (const auto& list : typeLists_)
        if (list->key == key) return list->components;
    auto list = std::make_unique<TypeList>();
    list->key = key;
    list->matches = matches;
    for (Component* c : registry_)
        if (c && matches(c)) list->components.push_back(c);
    typeLists_.push_back(std::move(list));
    return typeLists_.back()->components;
}

void Engine::ForgetInTypeLists(Component* c) {
    for (const auto& list : typeLists_)
        if (list->matches(c)) std::erase(list->components, c);
}

void Engine::RegisterComponent(Component* c) {
    c->registryIndex_ = registry_.size();
    registry_.push_back(c);
    for (const auto& list : typeLists_)
        if (list->matches(c)) list->components.push_back(c);
    ++liveComponents_;
    if (constructionDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    if (c->object_->activeInHierarchy_ && !c->object_->pendingDestroy_) Activate(c);
}

Engine::ConstructionScope::ConstructionScope() : start_(Engine::Current()->pendingAwake_.size()) {
    ++Engine::Current()->constructionDepth_;
}

Engine::ConstructionScope::~ConstructionScope() {
    Engine* e = Engine::Current();
    if (--e->constructionDepth_ > 0) return;
    // Awake and OnEnable in creation order, now that every designer value of the tree is set. Inside a
    // running wake-up only this scope's own components: the earlier ones must wait for the Awake that
    // opened this scope to finish (a later screen reads what an earlier controller's Awake made).
    const size_t from = e->wakingDepth_ > 0 ? start_ : 0;
    ++e->wakingDepth_;
    for (size_t i = from; i < e->pendingAwake_.size(); ++i) {
        Component* c = e->pendingAwake_[i];
        if (c->destroyed_ || c->awoken_) continue;
        if (c->object_->activeInHierarchy_ && !c->object_->pendingDestroy_) e->Activate(c);
    }
    --e->wakingDepth_;
    if (from < e->pendingAwake_.size())
        e->pendingAwake_.erase(e->pendingAwake_.begin() + static_cast<std::ptrdiff_t>(from),
                               e->pendingAwake_.end());
}

// Brings a component whose object is active up to date: Awake once, then OnEnable if enabled.
void Engine::Activate(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        detail::GuardedCall(*c, "Awake", [c] { c->Awake(); });
    }
    if (c->destroyed_ || c->object_->pendingDestroy_ || !c->object_->activeInHierarchy_) return;
    if (c->enabled_ && !c->enabledNotified_) {
        c->enabledNotified_ = true;
        detail::GuardedCall(*c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
    }
}

void Engine::Deactivate(Component* c, bool objectDeactivated) {
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        detail::GuardedCall(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (objectDeactivated) routines_.StopAll(c);
}

std::vector<Component*>& Engine::Scratch() {
    if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
    std::vector<Component*>& v = scratch_[scratchDepth_++];
    v.clear();
    return v;
}

void Engine::ReleaseScratch() {
    --scratchDepth_;
}

void Engine::CollectComponents(SceneObject* root, std::vector<Component*>& out) {
    for (auto& c : root->components_)
        out.push_back(c.get());
    for (SceneObject* child : root->children_)
        CollectComponents(child, out);
}

void Engine::OnActiveChanged(SceneObject* root) {
    std::vector<Component*>& list = Scratch();
    CollectComponents(root, list);
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->destroyed_) continue;
        if (c->object_->activeInHierarchy_) {
            if (constructionDepth_ > 0 && !c->awoken_) continue;  // woken when construction ends
            if (!c->object_->pendingDestroy_) Activate(c);
        } else {
            Deactivate(c, true);
        }
    }
    ReleaseScratch();
}

void Engine::OnComponentEnabledChanged(Component* c) {
    if (c->destroyed_ || !c->object_->activeInHierarchy_) return;
    if (c->enabled_) {
        if (constructionDepth_ > 0 && !c->awoken_) return;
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
    if (object->pendingDestroy_) return;
    object->MarkLayoutDirty();
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->pendingDestroy_ = true;
        for (SceneObject* c : o->children_)
            stack.push_back(c);
    }
    destroyObjects_.push_back(object);
}

void Engine::QueueDestroy(Component* component) {
    if (component->destroyed_) return;
    component->destroyed_ = true;
    component->object_->MarkLayoutDirty();
    destroyComponents_.push_back(component);
}

void Engine::FreeComponent(Component* c) {
    c->destroyed_ = true;
    Deactivate(c, true);
    if (c->awoken_) detail::GuardedCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
    routines_.StopAll(c);
    if (c->startQueued_)
        startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c), startQueue_.end());
    pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), c), pendingAwake_.end());
    registry_[c->registryIndex_] = nullptr;
    registryHasHoles_ = true;
    ForgetInTypeLists(c);
    --liveComponents_;
    c->object_->MarkLayoutDirty();
    auto& owned = c->object_->components_;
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
        o->pendingDestroy_ = true;
        for (SceneObject* c : o->children_)
            stack.push_back(c);
    }
    for (Component* c : list) {
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            detail::GuardedCall(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (Component* c : list) {
        if (!c->destroyed_ && c->awoken_) detail::GuardedCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
        c->destroyed_ = true;
        routines_.StopAll(c);
    }
    // Detach from the parent or the scene's roots.
    if (object->parent_) object->parent_->MarkLayoutDirty();
    std::vector<SceneObject*>& siblings =
        object->parent_ ? object->parent_->children_ : object->scene_->roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent_ = nullptr;
    FreeObjectTree(object);
}

void Engine::FreeObjectTree(SceneObject* object) {
    for (SceneObject* child : object->children_) {
        child->parent_ = nullptr;
        FreeObjectTree(child);
    }
    object->children_.clear();
    ForEachModule([object](EngineModule& m) { m.OnObjectDestroyed(object); });
    for (auto& c : object->components_) {
        Component* raw = c.get();
        if (raw->startQueued_)
            startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), raw), startQueue_.end());
        registry_[raw->registryIndex_] = nullptr;
        registryHasHoles_ = true;
        ForgetInTypeLists(raw);
        --liveComponents_;
    }
    if (!pendingAwake_.empty()) {
        pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(),
                                           [object](Component* c) { return c->object_ == object; }),
                            pendingAwake_.end());
    }
    object->components_.clear();
    size_t slot = object->slot_;
    objects_[slot].reset();
    freeSlots_.push_back(slot);
}

void Engine::MoveToPersistent(SceneObject* root) {
    if (root->scene_ == persistentScene_.get()) return;
    auto& roots = root->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    persistentScene_->roots_.push_back(root);
    root->SetSceneRecursive(persistentScene_.get());
}

void Engine::CompactRegistry() {
    if (!registryHasHoles_) return;
    size_t out = 0;
    for (size_t i = 0; i < registry_.size(); ++i) {
        Component* c = registry_[i];
        if (!c) continue;
        c->registryIndex_ = out;
        registry_[out++] = c;
    }
    registry_.resize(out);
    registryHasHoles_ = false;
}

// ---- the frame --------------------------------------------------------------------------------------

void Engine::Tick(float realDeltaSeconds) {
    Time::State& t = Time::s_;
    float unscaled = std::clamp(realDeltaSeconds, 0.0f, t.maxDelta);
    t.unscaledDelta = unscaled;
    t.delta = unscaled * t.timeScale;
    t.time += t.delta;
    t.unscaledTime += unscaled;
    ++t.frameCount;
    inFrame_ = true;

    ForEachModule([](EngineModule& m) { m.PollEvents(); });

    // Fixed steps follow scaled time: none while paused. Long stalls run at most a few steps.
    fixedAccumulator_ += t.delta;
    int steps = 0;
    while (fixedAccumulator_ >= t.fixedDelta - 1e-7 && steps < 8) {
        fixedAccumulator_ -= t.fixedDelta;
        ++steps;
        ForEachModule([&t](EngineModule& m) { m.FixedStep(t.fixedDelta); });
    }
    if (steps == 8) fixedAccumulator_ = 0;

    RunStarts();
    RunUpdates();
    routines_.Tick();
    ForEachModule([&t](EngineModule& m) { m.AfterRoutines(t.delta, t.unscaledDelta); });
    RunLateUpdates();
    ForEachModule([](EngineModule& m) { m.Render(); });
    EndOfFrame();
    inFrame_ = false;
}

void Engine::RunStarts() {
    // Components enabled during a Start get theirs in the same pass, before the first Update.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled() || c->object_->pendingDestroy_) continue;  // queued again when enabled
        c->started_ = true;
        detail::GuardedCall(*c, "Start", [c] { c->Start(); });
    }
    startQueue_.clear();
}

void Engine::RunUpdates() {
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_ ||
            c->object_->pendingDestroy_)
            continue;
        detail::GuardedCall(*c, "Update", [c] { c->Update(); });
    }
}

void Engine::RunLateUpdates() {
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_ ||
            c->object_->pendingDestroy_)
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
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        for (Component* c : comps)
            if (!c->object_->pendingDestroy_) FreeComponent(c);
        std::vector<SceneObject*> objs;
        objs.swap(destroyObjects_);
        for (SceneObject* o : objs) {
            // A child whose ancestor is destroyed in the same batch goes with it.
            bool underAnother = false;
            for (SceneObject* p = o->parent_; p; p = p->parent_)
                if (std::find(objs.begin(), objs.end(), p) != objs.end()) underAnother = true;
            if (!underAnother) DestroyImmediate(o);
        }
    }
}

// ---- scenes -----------------------------------------------------------------------------------------

bool Engine::RequestSceneLoad(const std::string& name) {
    if (!sceneManager_.Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    if (inFrame_) {
        pendingSceneLoad_ = name;
    } else {
        SwitchScene(name);
    }
    return true;
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneLoadAsync(const std::string& name) {
    if (!sceneManager_.Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    asyncLoad_ = std::make_shared<AsyncOperation>();
    asyncLoad_->sceneName_ = name;
    return asyncLoad_;
}

void Engine::ProcessSceneLoads() {
    if (!pendingSceneLoad_.empty()) {
        std::string name;
        name.swap(pendingSceneLoad_);
        SwitchScene(name);
    }
    if (!asyncLoad_) return;
    AsyncOperation& op = *asyncLoad_;
    const SceneDefinition* def = sceneManager_.Find(op.sceneName_);
    if (!def) {
        asyncLoad_.reset();
        return;
    }
    const size_t total = def->preload.size();
    if (op.nextStep_ < total) {
        bool finished = true;
        try {
            finished = def->preload[op.nextStep_]();
        } catch (const std::exception& ex) {
            Log::Exception(ex.what(), "SceneManager.Preload ()");
        }
        if (finished) ++op.nextStep_;
    }
    op.progress_ = total == 0 ? 0.9f : 0.9f * static_cast<float>(op.nextStep_) / static_cast<float>(total);
    if (op.nextStep_ >= total && op.allowActivation_) {
        std::shared_ptr<AsyncOperation> keep = asyncLoad_;
        asyncLoad_.reset();
        SwitchScene(op.sceneName_);
        op.progress_ = 1;
        op.done_ = true;
    }
}

void Engine::SwitchScene(const std::string& name) {
    const SceneDefinition* def = sceneManager_.Find(name);
    if (!def) return;
    std::string sceneName = def->name;
    auto build = def->build;
    while (!activeScene_->roots_.empty())
        DestroyImmediate(activeScene_->roots_.back());
    activeSceneOwned_ = std::make_unique<Scene>(sceneName);
    activeScene_ = activeSceneOwned_.get();
    Time::s_.levelLoadTime = Time::s_.time;
    {
        ConstructionScope scope;
        try {
            if (build) build(*activeScene_);
        } catch (const std::exception& ex) {
            Log::Exception(ex.what(), "SceneManager.Build (" + sceneName + ")");
        }
    }
}

// ---- scene manager and prefabs -----------------------------------------------------------------------

void SceneManager::Register(SceneDefinition definition) {
    for (auto& d : definitions_) {
        if (d.name == definition.name) {
            d = std::move(definition);
            return;
        }
    }
    definitions_.push_back(std::move(definition));
}

bool SceneManager::Has(const std::string& name) const {
    return Find(name) != nullptr;
}

const SceneDefinition* SceneManager::Find(const std::string& name) const {
    for (auto& d : definitions_)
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
    if (!builder_) {
        Log::Error("Prefab '" + name_ + "' has nothing to build");
        return nullptr;
    }
    SceneObject* root = nullptr;
    {
        Engine::ConstructionScope scope;
        root = builder_(parent);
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
