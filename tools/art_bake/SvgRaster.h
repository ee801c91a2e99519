#pragma once
// An SVG file drawn whole at a pixel size through the game's own SVG document (librsvg and cairo, the
// same un-premultiplying), so a baked picture of a size the game draws is the game's own raster to the
// pixel.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SvgDocument.h"

namespace floe::art {

class SvgRaster {
  public:
    explicit SvgRaster(const std::string& path);

    bool ok() const { return _document != nullptr; }
    const std::string& error() const { return _error; }
    // The drawing's size in SVG pixels, as the game reads it (its viewBox when it has no width and height).
    double width() const { return ok() ? _document->size().x : 0; }
    double height() const { return ok() ? _document->size().y : 0; }

    // width x height straight-alpha RGBA bytes, rows top first; empty (reason in `why`) on failure.
    std::vector<unsigned char> Draw(int width, int height, std::string* why) const;

  private:
    std::unique_ptr<engine::SvgDocument> _document;
    std::string _error;
};

}  // namespace floe::art
