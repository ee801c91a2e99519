#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowSignals.h"

namespace engine {

void EventPump::PollEvents() {
    Input::BeginFrame();
    if (_window) Input::SetLetterbox(_window->letterbox());
    _events = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ++_events;
        if (e.type == SDL_QUIT) {
            Application::Quit();
            continue;
        }
        if (_window) {
            bool own = _window->HandleEvent(e);
            Input::SetLetterbox(_window->letterbox());
            if (own) continue;
        }
        Input::HandleEvent(e);
        WindowSignals::HandleEvent(e);
    }
}

}  // namespace engine
