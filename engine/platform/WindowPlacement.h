#pragma once
// Where the window opens: the largest size of the game's aspect that fits the display's usable area
// (the screen less its panels and docks), centred in it; or the size and place the player left it at,
// pulled back inside that area when the display has since shrunk or moved. Never partly off-screen.

namespace engine {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;  // points
    bool operator==(const WindowRect&) const = default;
};

class WindowPlacement {
  public:
    struct Limits {
        int aspectWidth = 9;
        int aspectHeight = 16;
        int minWidth = 90;  // the window's own minimum size
        int minHeight = 160;
        // Room kept for the title bar and frame the window manager adds around the window.
        int decorationHeight = 0;
    };

    // The largest aspectWidth:aspectHeight window inside `usable` (less the decoration), centred.
    static WindowRect Choose(const WindowRect& usable, const Limits& limits);
    // `remembered` as it fits `usable`: too large, it shrinks (keeping its own shape where it can);
    // reaching past an edge, it is moved back in.
    static WindowRect Fit(const WindowRect& remembered, const WindowRect& usable, const Limits& limits);
};

}  // namespace engine
