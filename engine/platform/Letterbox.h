#pragma once
// Where the 9:16 game view sits in a window of any shape: as large as fits, centred, never stretched,
// with bars on the sides or top and bottom. Also maps window points (SDL event coordinates, which are
// in points on high-DPI displays) to game-view pixels with the origin at the view's bottom-left.

#include "engine/core/Math.h"

namespace engine {

struct Letterbox {
    // Window size in points and its drawable size in pixels (larger on high-DPI displays).
    int windowWidth = 540, windowHeight = 960;
    int outputWidth = 540, outputHeight = 960;
    // The view inside the output, in output pixels, top-left origin.
    int viewX = 0, viewY = 0, viewWidth = 540, viewHeight = 960;

    static Letterbox Fit(int windowWidth, int windowHeight, int outputWidth, int outputHeight,
                         int aspectWidth = 9, int aspectHeight = 16);

    // Output pixels per window point.
    float pixelScaleX() const {
        return windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1.0f;
    }
    float pixelScaleY() const {
        return windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1.0f;
    }

    // A point in window points (top-left origin) to game-view pixels (bottom-left origin). Points in the
    // bars map outside [0, viewWidth] x [0, viewHeight].
    Vector2 WindowToView(float x, float y) const;
    // A point in touch coordinates (0..1 across the window) to game-view pixels.
    Vector2 NormalizedToView(float nx, float ny) const {
        return WindowToView(nx * windowWidth, ny * windowHeight);
    }
    // The other way: a game-view pixel (bottom-left origin) to window points and to touch coordinates,
    // for code that feeds input events as a player's hand would.
    Vector2 ViewToWindow(Vector2 view) const;
    Vector2 ViewToNormalized(Vector2 view) const {
        Vector2 w = ViewToWindow(view);
        return {windowWidth > 0 ? w.x / windowWidth : 0.0f, windowHeight > 0 ? w.y / windowHeight : 0.0f};
    }
    bool ContainsView(Vector2 p) const {
        return p.x >= 0 && p.y >= 0 && p.x <= viewWidth && p.y <= viewHeight;
    }
};

}  // namespace engine
