#pragma once
// The controller rule of the game: the first copy created takes the instance slot and survives scene
// loads; a later copy destroys its own object and does nothing else. The slot is cleared when the
// instance goes away, so a test can build scene after scene.

#include "engine/core/Component.h"

namespace engine {

template <class T>
class Singleton : public Component {
  public:
    static T* Instance() { return _instance; }

  protected:
    ~Singleton() override {
        // Compared as the base: by now the derived part is gone, so no downcast of `this` here.
        if (_owner == this) {
            _instance = nullptr;
            _owner = nullptr;
        }
    }
    // Call first in Awake; returns false for a second copy, whose object is then destroyed.
    bool ClaimInstance() {
        T* self = static_cast<T*>(this);
        if (_instance == nullptr) {
            _instance = self;
            _owner = this;
            SceneObject* root = sceneObject();
            while (root->parent())
                root = root->parent();
            root->DontDestroyOnLoad();
            return true;
        }
        if (_instance != self) SceneObject::Destroy(sceneObject());
        return _instance == self;
    }

  private:
    static inline T* _instance = nullptr;
    static inline const Singleton* _owner = nullptr;
};

}  // namespace engine
