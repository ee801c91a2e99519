#pragma once
// Compares rendered pictures with reference PNGs under tests/data/references/. Two pictures match when
// at most `maxDifferingFraction` of their pixels differ by more than `channelTolerance` in any channel.
// On a mismatch the actual picture is written to image-failures/ under the test's working folder.
// With FLOE_UPDATE_REFERENCES=1 in the environment the reference is rewritten from the actual picture.

#include <string>

struct SDL_Surface;

namespace floe::test {

struct ImageCompareOptions {
    int channelTolerance = 8;             // 0..255
    double maxDifferingFraction = 0.002;  // of all pixels
};

struct ImageCompareResult {
    bool match = false;
    double differingFraction = 1;
    int largestDifference = 255;
    std::string message;  // why it failed, with the paths involved
};

// Loads a PNG as 32-bit ARGB; nullptr (message in `error`) when it cannot.
SDL_Surface* LoadImage(const std::string& path, std::string* error = nullptr);
bool SaveImage(SDL_Surface* surface, const std::string& path);

ImageCompareResult CompareImages(SDL_Surface* actual, SDL_Surface* expected,
                                 const ImageCompareOptions& options = {});
// Pixels of `a` that no pixel of `b` within one pixel of the same place matches within `tolerance` in
// every channel: what has moved further than a pixel (all of them when the sizes differ).
int PixelsMovedFurtherThanOne(SDL_Surface* a, SDL_Surface* b, int tolerance = 8);
// `name` names the reference file: tests/data/references/<name>.png.
ImageCompareResult CompareToReference(SDL_Surface* actual, const std::string& name,
                                      const ImageCompareOptions& options = {});
ImageCompareResult CompareToReference(const std::string& actualPngPath, const std::string& name,
                                      const ImageCompareOptions& options = {});

}  // namespace floe::test
