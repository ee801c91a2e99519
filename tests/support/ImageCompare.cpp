#include "tests/support/ImageCompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace floe::test {

namespace {

namespace fs = std::filesystem;

bool Updating() {
    const char* v = std::getenv("FLOE_UPDATE_REFERENCES");
    return v && std::strcmp(v, "1") == 0;
}

std::string ReferencePath(const std::string& name) {
    return std::string(FLOE_TEST_DATA_DIR) + "/references/" + name + ".png";
}

SDL_Surface* ToArgb(SDL_Surface* s) {
    return s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
}

}  // namespace

SDL_Surface* LoadImage(const std::string& path, std::string* error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        if (error) *error = "cannot read " + path + ": " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* argb = ToArgb(raw);
    SDL_FreeSurface(raw);
    return argb;
}

bool SaveImage(SDL_Surface* surface, const std::string& path) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    return IMG_SavePNG(surface, path.c_str()) == 0;
}

ImageCompareResult CompareImages(SDL_Surface* actual, SDL_Surface* expected,
                                 const ImageCompareOptions& options) {
    ImageCompareResult r;
    if (!actual || !expected) {
        r.message = "missing picture";
        return r;
    }
    if (actual->w != expected->w || actual->h != expected->h) {
        r.message = "size " + std::to_string(actual->w) + "x" + std::to_string(actual->h) +
                    " differs from the expected " + std::to_string(expected->w) + "x" +
                    std::to_string(expected->h);
        return r;
    }
    SDL_Surface* a = ToArgb(actual);
    SDL_Surface* e = ToArgb(expected);
    int64_t differing = 0;
    int largest = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* re = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(e->pixels) + y * e->pitch);
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int d = std::abs(static_cast<int>((ra[x] >> shift) & 0xFF) -
                                 static_cast<int>((re[x] >> shift) & 0xFF));
                worst = std::max(worst, d);
            }
            largest = std::max(largest, worst);
            if (worst > options.channelTolerance) ++differing;
        }
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(e);
    r.differingFraction = static_cast<double>(differing) / (static_cast<double>(actual->w) * actual->h);
    r.largestDifference = largest;
    r.match = r.differingFraction <= options.maxDifferingFraction;
    if (!r.match)
        r.message = std::to_string(r.differingFraction * 100) + "% of pixels differ by more than " +
                    std::to_string(options.channelTolerance) + " (largest difference " +
                    std::to_string(largest) + ")";
    return r;
}

ImageCompareResult CompareToReference(SDL_Surface* actual, const std::string& name,
                                      const ImageCompareOptions& options) {
    std::string reference = ReferencePath(name);
    if (Updating()) {
        ImageCompareResult r;
        r.match = SaveImage(actual, reference);
        r.differingFraction = 0;
        r.largestDifference = 0;
        r.message = r.match ? "reference rewritten: " + reference : "could not write " + reference;
        return r;
    }
    std::string error;
    SDL_Surface* expected = LoadImage(reference, &error);
    ImageCompareResult r = expected ? CompareImages(actual, expected, options) : ImageCompareResult{};
    if (!expected) r.message = error + " (run with FLOE_UPDATE_REFERENCES=1 to make it)";
    if (expected) SDL_FreeSurface(expected);
    if (!r.match) {
        std::string out = (fs::current_path() / "image-failures" / (name + ".actual.png")).string();
        if (actual && SaveImage(actual, out)) r.message += "; actual picture written to " + out;
        r.message += "; reference " + reference;
    }
    return r;
}

ImageCompareResult CompareToReference(const std::string& actualPngPath, const std::string& name,
                                      const ImageCompareOptions& options) {
    std::string error;
    SDL_Surface* actual = LoadImage(actualPngPath, &error);
    if (!actual) {
        ImageCompareResult r;
        r.message = error;
        return r;
    }
    ImageCompareResult r = CompareToReference(actual, name, options);
    SDL_FreeSurface(actual);
    return r;
}

int PixelsMovedFurtherThanOne(SDL_Surface* a, SDL_Surface* b, int tolerance) {
    if (!a || !b || a->w != b->w || a->h != b->h) return a ? a->w * a->h : 0;
    SDL_Surface* pa = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* pb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [](SDL_Surface* s, int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    auto near = [tolerance](Uint32 p, Uint32 q) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    };
    int moved = 0;
    for (int y = 0; y < pa->h; ++y)
        for (int x = 0; x < pa->w; ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    matched =
                        bx >= 0 && by >= 0 && bx < pb->w && by < pb->h && near(at(pa, x, y), at(pb, bx, by));
                }
            moved += matched ? 0 : 1;
        }
    SDL_FreeSurface(pa);
    SDL_FreeSurface(pb);
    return moved;
}

}  // namespace floe::test
