#pragma once
// An SVG file drawn whole at a pixel size by librsvg and cairo, with the same calls and the same
// un-premultiplying the game makes when it draws the file, so a baked picture of a size the game draws
// is the game's own raster to the pixel.

#include <string>
#include <vector>

typedef struct _RsvgHandle RsvgHandle;

namespace floe::art {

class SvgRaster {
  public:
    explicit SvgRaster(const std::string& path);
    ~SvgRaster();
    SvgRaster(const SvgRaster&) = delete;
    SvgRaster& operator=(const SvgRaster&) = delete;

    bool ok() const { return _handle != nullptr; }
    const std::string& error() const { return _error; }
    // The drawing's size in SVG pixels, as the game reads it (its viewBox when it has no width and height).
    double width() const { return _width; }
    double height() const { return _height; }

    // width x height straight-alpha RGBA bytes, rows top first; empty (reason in `why`) on failure.
    std::vector<unsigned char> Draw(int width, int height, std::string* why) const;

  private:
    RsvgHandle* _handle = nullptr;
    std::string _error;
    double _width = 0;
    double _height = 0;
};

}  // namespace floe::art
