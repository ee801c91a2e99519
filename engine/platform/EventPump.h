#pragma once
// The frame's event phase: drains SDL's event queue and hands each event to the window (resize, F11),
// Input and WindowSignals. Closing the window asks the application to quit.

#include "engine/core/Engine.h"

namespace engine {

class GameWindow;

class EventPump final : public EngineModule {
  public:
    // `window` may be nullptr (tests without a window); Input then keeps the letterbox it was given.
    explicit EventPump(GameWindow* window = nullptr) : _window(window) {}
    void PollEvents() override;
    int eventsThisFrame() const { return _events; }

  private:
    GameWindow* _window;
    int _events = 0;
};

}  // namespace engine
