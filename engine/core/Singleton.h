#pragma once
// The controller rule of the game: the first copy created takes the instance slot and survives scene
// loads; a later copy destroys its own object and does nothing else. The slot is cleared when the
// instance goes away, so a test can build scene after scene.

#include "engine/core/Component.h"

namespace engine {

template <class T>
class Singleton : public Component {
  public:
    static T* Instance() { return instance_; }

  protected:
    ~Singleton() override {
        // Compared as the base: by now the derived part is gone, so no downcast of `this` here.
        if (owner_ == this) {
            instance_ = nullptr;
            owner_ = nullptr;
        }
    }
    // Call first in Awake; returns false for a second copy, whose object is then destroyed.
    bool ClaimInstance() {
        T* self = static_cast<T*>(this);
        if (instance_ == nullptr) {
            instance_ = self;
            owner_ = this;
            SceneObject* root = sceneObject();
            while (root->parent())
                root = root->parent();
            root->DontDestroyOnLoad();
            return true;
        }
        if (instance_ != self) SceneObject::Destroy(sceneObject());
        return instance_ == self;
    }

  private:
    static inline T* instance_ = nullptr;
    static inline const Singleton* owner_ = nullptr;
};

}  // namespace engine
