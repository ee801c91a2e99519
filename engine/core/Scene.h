#pragma once
// A loaded scene: a name and its root objects in order.

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
  public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    const std::vector<SceneObject*>& rootObjects() const { return _roots; }

  private:
    friend class Engine;
    friend class SceneObject;
    std::string _name;
    std::vector<SceneObject*> _roots;
};

}  // namespace engine
