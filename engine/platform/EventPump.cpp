#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowSignals.h"

namespace engine {

void EventPump::PollEvents() {
    Input::BeginFrame();
    if (window_) Input::SetLetterbox(window_->letterbox());
    events_ = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ++events_;
        if (e.type == SDL_QUIT) {
            Application::Quit();
            continue;
        }
        if (window_) {
            bool own = window_->HandleEvent(e);
            Input::SetLetterbox(window_->letterbox());
            if (own) continue;
        }
        Input::HandleEvent(e);
        WindowSignals::HandleEvent(e);
    }
}

}  // namespace engine
