#pragma once
// A template object: a named function that builds an object tree. Pools and the shop make their copies by
// instantiating one; an object remembers the prefab it came from so it can be copied again.
// A Prefab must outlive the objects built from it (keep prefabs in a scene definition or a controller).

#include <functional>
#include <string>

namespace engine {

class SceneObject;

class Prefab {
  public:
    // Builds the tree under `parent` (may be nullptr) and returns its root.
    using Builder = std::function<SceneObject*(SceneObject* parent)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

    const std::string& name() const { return _name; }
    bool valid() const { return static_cast<bool>(_builder); }
    // Builds a copy; components see Awake only once the whole tree is built.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

  private:
    std::string _name;
    Builder _builder;
};

// A copy of an object that was built from a prefab; logs an error and returns nullptr otherwise.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);

}  // namespace engine
