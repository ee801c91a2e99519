#pragma once
// A list of the current Engine's components of one kind (its cameras, its canvases), kept by the
// components themselves as they come and go. The Engine owns it, so a new Engine starts with none.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"

namespace engine {

template <class T>
class EngineList final : public EngineModule {
  public:
    // The current engine's list. Without an engine there is nothing to list: an empty list that
    // forgets whatever is put in it.
    static std::vector<T*>& Of() {
        if (Engine* engine = Engine::Current()) return engine->Own<EngineList<T>>()._items;
        static std::vector<T*> none;
        none.clear();
        return none;
    }

  private:
    std::vector<T*> _items;
};

}  // namespace engine
