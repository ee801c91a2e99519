#pragma once
// Writes straight-alpha RGBA pixels as a small lossless PNG: the fewest channels that hold the picture
// exactly (a palette when it has at most 256 colours, no alpha when it is opaque) at zlib's strongest
// setting.

#include <string>
#include <vector>

namespace floe::art {

class PngFile {
  public:
    // `rgba` holds width x height pixels, 4 bytes each, rows top first.
    static bool Write(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
                      std::string* why);
};

}  // namespace floe::art
