#pragma once
// Scenes are put together in code: a scene definition is a name, a build function, and optional preload
// steps (decoding art, sounds) that a background load works through a little each frame while the
// previous scene keeps running.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
    // Each step is called once per frame until it returns true.
    std::vector<std::function<bool()>> preload;
};

// Progress of a background load. Progress stops at 0.9 while activation is held back, as players of
// engines like this expect; it becomes 1 and isDone true once the new scene has replaced the old one.
class AsyncOperation {
  public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

  private:
    friend class Engine;
    std::string _sceneName;
    size_t _nextStep = 0;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
};

class SceneManager {
  public:
    void Register(SceneDefinition definition);
    bool Has(const std::string& name) const;
    const SceneDefinition* Find(const std::string& name) const;

    // Replaces the loaded scene (objects kept alive across loads stay). Takes effect at the end of the
    // current frame, or at once outside a frame. Returns false (and logs) for an unknown name.
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene* activeScene() const;

  private:
    friend class Engine;
    std::vector<SceneDefinition> _definitions;
};

}  // namespace engine
