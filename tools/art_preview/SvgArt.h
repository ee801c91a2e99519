#pragma once

#include <cairo.h>

#include <string>

typedef struct _RsvgHandle RsvgHandle;

namespace floe::art {

// One SVG file loaded through librsvg, the same renderer the game rasterises its art with.
class SvgArt {
  public:
    explicit SvgArt(const std::string& path);
    ~SvgArt();
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;

    bool Ok() const { return _handle != nullptr; }
    const std::string& Error() const { return _error; }
    bool HasViewBox() const { return _hasViewBox; }
    // Size in SVG pixels (the viewBox size when the file gives no width and height).
    double Width() const { return _width; }
    double Height() const { return _height; }

    // Draws the art with its centre at (cx, cy), scaled, turned by degrees, multiplied by a tint
    // colour the way the game's sprite renderer tints (white keeps the art as drawn).
    void Draw(cairo_t* cr, double cx, double cy, double scale, double degrees = 0.0,
              unsigned tintRgb = 0xFFFFFF, double alpha = 1.0) const;

  private:
    RsvgHandle* _handle = nullptr;
    std::string _error;
    bool _hasViewBox = false;
    double _width = 0.0;
    double _height = 0.0;
};

}  // namespace floe::art
