#pragma once
// Takes the pointer presses that land on a view laid over the game (the web view, the desktop ads'
// banner and full-screen ads) before the game's input sees them, as a phone's native views receive the
// touches over them instead of the game.
//
// Each filter claims an area of the game view (pixels, bottom-left origin) or the whole view. A press
// (mouse button or finger) that begins inside the area of the highest-priority filter is taken: it,
// the pointer's movement and its release are queued for that filter and never reach Input or the UI.
// Releases of presses that began elsewhere always pass, so nothing is left held. While a filter claims
// the whole view, it also takes the back key (Escape or the phone's back button) and every other key
// press, as a full-screen ad on a phone would.
//
// It works on SDL's event queue (SDL_SetEventFilter, chained to any filter set before), so pushed test
// events and real ones go the same way. Made, changed and read on the main thread.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class WebViewPointerFilter {
  public:
    struct Event {
        enum class Type { Down, Move, Up, Back };
        Type type = Type::Down;
        Vector2 position;       // game-view pixels; unused for Back
        int64_t pointerId = 0;  // -1 for the mouse, else SDL's finger id
    };

    // Higher priorities win where areas overlap.
    explicit WebViewPointerFilter(int priority = 0);
    ~WebViewPointerFilter();
    WebViewPointerFilter(const WebViewPointerFilter&) = delete;
    WebViewPointerFilter& operator=(const WebViewPointerFilter&) = delete;

    // The area whose presses are taken; an empty rectangle takes none.
    void SetArea(Rect area);
    void ClaimWholeView();
    // Claims nothing more; presses already taken still end here.
    void Clear();
    bool claimsWholeView() const;

    // Moves the queued events into `out` (appended, oldest first).
    void TakeEvents(std::vector<Event>& out);

    // Whether a press at this view point would be taken by some filter (tests, debugging).
    static bool WouldTake(Vector2 viewPoint);

  private:
    uint64_t _id;
};

}  // namespace engine
