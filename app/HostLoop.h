#pragma once
// Runs a session's frames. On the desktop a plain loop (HostLoop.cpp); in the browser each frame is one
// of the page's animation frames (browser/HostLoop.cpp), so the page never blocks and the display
// paces the game.

#include "app/HostSession.h"

namespace floe {

class HostLoop {
  public:
    // Desktop: runs every frame and returns the session's exit status. Browser: returns 0 at once, the
    // session going on in the page's animation frames until it ends.
    static int Run(HostSession session);
};

}  // namespace floe
