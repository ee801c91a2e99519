#pragma once
// Runs a task once the scene's first frame has been drawn, then removes its object: what was held
// ahead for that frame (pictures decoded behind the loader's logo) is let go as soon as it is used.

#include <functional>

#include "engine/core/Component.h"

namespace floe {

class AfterFirstFrame final : public engine::Component {
  public:
    struct Def {
        std::function<void()> task;
    };
    explicit AfterFirstFrame(Def def);

  protected:
    void Start() override;

  private:
    engine::Routine RunAfterFirstFrame();

    std::function<void()> _task;
};

}  // namespace floe
