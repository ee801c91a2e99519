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

    static Engine* Current() { return current_; }

    // Runs one frame of `realDeltaSeconds` unscaled time.
    void Tick(float realDeltaSeconds);
    bool inFrame() const { return inFrame_; }

    // Modules added here are not owned; they must be removed (or outlive the engine) before they are
    // destroyed. Owned modules are not in this list.
    void AddModule(EngineModule* module);
    void RemoveModule(EngineModule* module);
    const std::vector<EngineModule*>& modules() const { return modules_; }

    // The engine's own module of type T, made on first use and destroyed with the engine (newest first).
    // Owned modules take part in the frame before the added ones.
    template <class T>
    T& Own() {
        static_assert(std::is_base_of_v<EngineModule, T>, "an owned module is an EngineModule");
        if (T* found = FindOwned<T>()) return *found;
        auto made = std::make_unique<T>();
        T& module = *made;
        owned_.push_back({&TypeKey<T>::id, std::move(made)});
        return module;
    }
    // The owned module of type T if one was made, else nullptr.
    template <class T>
    T* FindOwned() const {
        for (const OwnedModule& o : owned_)
            if (o.key == &TypeKey<T>::id) return static_cast<T*>(o.module.get());
        return nullptr;
    }

    SceneManager& sceneManager() { return sceneManager_; }
    RoutineScheduler& routines() { return routines_; }
    Scene* activeScene() const { return activeScene_; }
    Scene* persistentScene() const { return persistentScene_.get(); }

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
        size_t start_;  // the first waiting component that is this scope's own
    };

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : OfType<T>())
            if (!c->destroyed_ && (includeInactive || c->object_->activeInHierarchy())) return As<T>(c);
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : OfType<T>())
            if (!c->destroyed_ && (includeInactive || c->object_->activeInHierarchy()))
                out.push_back(As<T>(c));
    }

    // Whether the component belongs to this engine and is not yet freed.
    bool IsRegistered(const Component* c) const {
        return c && c->registryIndex_ < registry_.size() && registry_[c->registryIndex_] == c;
    }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    size_t objectCount() const { return objects_.size() - freeSlots_.size(); }
    size_t componentCount() const { return liveComponents_; }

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

    static inline Engine* current_ = nullptr;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<size_t> freeSlots_;
    std::vector<Component*> registry_;  // creation order; nullptr where a component was freed
    size_t liveComponents_ = 0;
    bool registryHasHoles_ = false;
    std::vector<Component*> startQueue_;
    std::vector<Component*> pendingAwake_;
    int constructionDepth_ = 0;
    int wakingDepth_ = 0;  // wake-ups of ConstructionScope under way
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<std::vector<Component*>> scratch_;
    size_t scratchDepth_ = 0;
    mutable std::vector<std::unique_ptr<TypeList>> typeLists_;

    struct OwnedModule {
        const void* key;
        std::unique_ptr<EngineModule> module;
    };

    std::vector<OwnedModule> owned_;  // creation order
    std::vector<EngineModule*> modules_;
    SceneManager sceneManager_;
    RoutineScheduler routines_;
    std::unique_ptr<Scene> activeSceneOwned_;
    Scene* activeScene_ = nullptr;
    std::unique_ptr<Scene> persistentScene_;
    std::string pendingSceneLoad_;
    std::shared_ptr<AsyncOperation> asyncLoad_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
};

}  // namespace engine
