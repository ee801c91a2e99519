#include "engine/platform/WindowSignals.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"

namespace engine {

namespace {

struct Entry {
    int id;
    bool focus;  // else visibility
    WindowSignals::Listener listener;
};

struct State {
    bool focused = true;
    bool visible = true;
    int nextId = 1;
    std::vector<Entry> listeners;
};

// The window signals of one Engine: a new Engine starts focused and visible, with no listeners.
struct WindowSignalsModule : EngineModule {
    State state;
};

State& S() {
    if (Engine* engine = Engine::Current()) return engine->Own<WindowSignalsModule>().state;
    // No engine, nobody to tell: a window at rest that forgets each change.
    static State idle;
    idle = State{};
    return idle;
}

void Change(bool focus, bool value) {
    State& s = S();
    bool& current = focus ? s.focused : s.visible;
    if (current == value) return;
    current = value;
    // A listener may unsubscribe (or subscribe) while we call: walk a copy.
    std::vector<Entry> copy = s.listeners;
    for (const Entry& e : copy)
        if (e.focus == focus && e.listener) e.listener(value);
}

}  // namespace

bool WindowSignals::focused() {
    return S().focused;
}
bool WindowSignals::visible() {
    return S().visible;
}

int WindowSignals::OnFocusChanged(Listener listener) {
    int id = S().nextId++;
    S().listeners.push_back({id, true, std::move(listener)});
    return id;
}

int WindowSignals::OnVisibilityChanged(Listener listener) {
    int id = S().nextId++;
    S().listeners.push_back({id, false, std::move(listener)});
    return id;
}

void WindowSignals::Unsubscribe(int id) {
    auto& l = S().listeners;
    std::erase_if(l, [id](const Entry& e) { return e.id == id; });
}

void WindowSignals::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Change(true, true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Change(true, false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                Change(false, false);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                Change(false, true);
                break;
            default:
                break;
        }
    } else if (e.type == SDL_APP_DIDENTERBACKGROUND) {
        Change(false, false);
    } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
        Change(false, true);
    }
}

void WindowSignals::Reset() {
    S() = State{};
}

}  // namespace engine
