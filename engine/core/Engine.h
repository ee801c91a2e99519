#pragma once
// The host: owns every scene object, runs the frame, and holds the services components use.
//
// One frame (Tick):
//   1. time advances (scaled and unscaled)
//   2. modules poll events and input
//   3. fixed physics steps of Time::fixedDeltaTime scaled time each, with their trigger callbacks
//   4. Start of components that are new, then Update of every enabled component, in creation order
//   5. timed routines
//   6. modules after the routines (the tweens)
//   7. LateUpdate
//   8. modules render (world through the camera, then canvases, then present)
//   9. end of frame: objects and components destroyed during the frame go away, scene loads happen
//
// Exactly one Engine exists at a time; Engine::Current() reaches it. Modules it owns (Own<T>()) live and
// die with it, so a new Engine starts without anything a previous one left running.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineModule.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return _current; }

    // Runs one frame of `realDeltaSeconds` unscaled time.
    void Tick(float realDeltaSeconds);
    bool inFrame() const { return _inFrame; }

    // Modules added here are not owned; they must be removed (or outlive the engine) before they are
    // destroyed. Owned modules are not in this list.
    void AddModule(EngineModule* module);
    void RemoveModule(EngineModule* module);
    const std::vector<EngineModule*>& modules() const { return _modules; }

    // The engine's own module of type T, made on first use and destroyed with the engine (newest first).
    // Owned modules take part in the frame before the added ones.
    template <class T>
    T& Own() {
        static_assert(std::is_base_of_v<EngineModule, T>, "an owned module is an EngineModule");
        if (T* found = FindOwned<T>()) return *found;
        auto made = std::make_unique<T>();
        T& module = *made;
        _owned.push_back({&TypeKey<T>::id, std::move(made)});
        return module;
    }
    // The owned module of type T if one was made, else nullptr.
    template <class T>
    T* FindOwned() const {
        for (const OwnedModule& o : _owned)
            if (o.key == &TypeKey<T>::id) return static_cast<T*>(o.module.get());
        return nullptr;
    }

    // This engine's clock, read by Time.
    TimeState& time() { return _time; }

    SceneManager& sceneManager() { return _sceneManager; }
    RoutineScheduler& routines() { return _routines; }
    Scene* activeScene() const { return _activeScene; }
    Scene* persistentScene() const { return _persistentScene.get(); }

    // While a construction scope is open, new components wait for Awake until the scope closes.
    // A scope opened by an Awake while the wake-up runs (an Awake that instantiates a prefab) wakes just
    // what it built when it closes; the components still waiting from before wake afterwards, in order.
    class ConstructionScope {
      public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

      private:
        size_t _start;  // the first waiting component that is this scope's own
    };

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : OfType<T>())
            if (!c->_destroyed && (includeInactive || c->_object->activeInHierarchy())) return As<T>(c);
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : OfType<T>())
            if (!c->_destroyed && (includeInactive || c->_object->activeInHierarchy()))
                out.push_back(As<T>(c));
    }

    // Whether the component belongs to this engine and is not yet freed.
    bool IsRegistered(const Component* c) const {
        return c && c->_registryIndex < _registry.size() && _registry[c->_registryIndex] == c;
    }

    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    size_t objectCount() const { return _objects.size() - _freeSlots.size(); }
    size_t componentCount() const { return _liveComponents; }

    // Used by SceneObject, Component and SceneManager.
    SceneObject* CreateObject(std::string name, bool rect, SceneObject* parent);
    void QueueDestroy(SceneObject* object);
    void QueueDestroy(Component* component);
    void RegisterComponent(Component* component);
    void OnActiveChanged(SceneObject* root);
    void OnComponentEnabledChanged(Component* component);
    void OnLayerChanged(SceneObject* object);
    void MoveToPersistent(SceneObject* root);
    bool RequestSceneLoad(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(const std::string& name);
    // Destroys an object tree now (scene unloads, shutdown); prefer SceneObject::Destroy.
    void DestroyImmediate(SceneObject* object);
    // Destroys every object of every scene, kept-alive ones too (the end of a session).
    void UnloadAllScenes();
    // Carries out destroys requested outside a frame (tests, start-up code); frames do this themselves.
    void FlushDestroyed();

  private:
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    template <class F>
    void ForEachModule(F&& call);
    void EndOfFrame();
    void ProcessDestroyQueue();
    void ProcessSceneLoads();
    void SwitchScene(const std::string& name);
    void Activate(Component* c);
    void Deactivate(Component* c, bool objectDeactivated);
    void CollectComponents(SceneObject* root, std::vector<Component*>& out);
    void FreeComponent(Component* c);
    void FreeObjectTree(SceneObject* object);
    void CompactRegistry();
    std::vector<Component*>& Scratch();
    void ReleaseScratch();

    // The components of one type, in creation order, kept up to date as components come and go once a
    // search asked for that type: searches asked every frame (the cameras, the bot's look at the
    // penguins) walk their matches rather than type-check every component of the scene.
    struct TypeList {
        const void* key;
        bool (*matches)(const Component*);
        std::vector<Component*> components;
    };
    template <class T>
    struct TypeKey {
        static inline const char id = 0;
    };
    template <class T>
    static bool Matches(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    template <class T>
    const std::vector<Component*>& OfType() const {
        return TypeListFor(&TypeKey<T>::id, &Matches<T>);
    }
    const std::vector<Component*>& TypeListFor(const void* key, bool (*matches)(const Component*)) const;
    void ForgetInTypeLists(Component* c);

    // Process-wide: the one running engine, reached from components and statics such as Time.
    static inline Engine* _current = nullptr;

    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<size_t> _freeSlots;
    std::vector<Component*> _registry;  // creation order; nullptr where a component was freed
    size_t _liveComponents = 0;
    bool _registryHasHoles = false;
    std::vector<Component*> _startQueue;
    std::vector<Component*> _pendingAwake;
    int _constructionDepth = 0;
    int _wakingDepth = 0;  // wake-ups of ConstructionScope under way
    std::vector<SceneObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<std::vector<Component*>> _scratch;
    size_t _scratchDepth = 0;
    mutable std::vector<std::unique_ptr<TypeList>> _typeLists;

    struct OwnedModule {
        const void* key;
        std::unique_ptr<EngineModule> module;
    };

    TimeState _time;
    std::vector<OwnedModule> _owned;  // creation order
    std::vector<EngineModule*> _modules;
    SceneManager _sceneManager;
    RoutineScheduler _routines;
    std::unique_ptr<Scene> _activeSceneOwned;
    Scene* _activeScene = nullptr;
    std::unique_ptr<Scene> _persistentScene;
    std::string _pendingSceneLoad;
    std::shared_ptr<AsyncOperation> _asyncLoad;
    double _fixedAccumulator = 0;
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _shuttingDown = false;
};

}  // namespace engine
