#pragma once
// Whether the game has the player's attention: focus (another window in front pauses a run) and
// visibility (a minimised window or an app in the background silences the music). Game code subscribes;
// listeners hear each change once, in subscription order.

#include <functional>

union SDL_Event;

namespace engine {

class WindowSignals {
  public:
    using Listener = std::function<void(bool)>;

    static bool focused();
    static bool visible();
    // Returns an id for Unsubscribe. The listener gets the new value.
    static int OnFocusChanged(Listener listener);
    static int OnVisibilityChanged(Listener listener);
    static void Unsubscribe(int id);

    // Fed by the EventPump: window focus, minimise/restore, show/hide, app background/foreground.
    static void HandleEvent(const SDL_Event& event);
    // Back to focused and visible with no listeners (tests).
    static void Reset();
};

}  // namespace engine
