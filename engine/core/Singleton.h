#pragma once
// The controller rule of the game: the first copy created takes the instance slot and survives scene
// loads; a later copy destroys its own object and does nothing else. The slot belongs to the Engine and
// is cleared when the instance goes away, so a new Engine (a test, a new session) starts with it empty.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"

namespace engine {

template <class T>
class Singleton : public Component {
  public:
    static T* Instance() {
        const Slot* slot = FindSlot();
        return slot ? slot->instance : nullptr;
    }

  protected:
    ~Singleton() override {
        // Compared as the base: by now the derived part is gone, so no downcast of `this` here.
        Slot* slot = FindSlot();
        if (slot && slot->owner == this) {
            slot->instance = nullptr;
            slot->owner = nullptr;
        }
    }
    // Call first in Awake; returns false for a second copy, whose object is then destroyed.
    bool ClaimInstance() {
        Engine* engine = Engine::Current();
        if (!engine) return false;
        Slot& slot = engine->Own<Slot>();
        T* self = static_cast<T*>(this);
        if (slot.instance == nullptr) {
            slot.instance = self;
            slot.owner = this;
            SceneObject* root = sceneObject();
            while (root->parent())
                root = root->parent();
            root->DontDestroyOnLoad();
            return true;
        }
        if (slot.instance != self) SceneObject::Destroy(sceneObject());
        return slot.instance == self;
    }

  private:
    struct Slot final : EngineModule {
        T* instance = nullptr;
        const Singleton* owner = nullptr;
    };
    static Slot* FindSlot() {
        Engine* engine = Engine::Current();
        return engine ? engine->FindOwned<Slot>() : nullptr;
    }
};

}  // namespace engine
