#pragma once
// A loaded scene: a name and its root objects in order.

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<SceneObject*>& rootObjects() const { return roots_; }

  private:
    friend class Engine;
    friend class SceneObject;
    std::string name_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
