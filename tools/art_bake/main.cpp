// floe_art_bake: the SVG art baked into PNGs at the sizes the game draws it, with a manifest, for the
// browser build (which has no SVG renderer) and for native tests of that path.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ArtBaker.h"
#include "BakePlan.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: floe_art_bake ART_DIR DRAWN_SIZES.json OUT_DIR [--jobs N] [--exact VIEW]\n"
                 "                     [--ladder STEP]\n"
                 "  bakes every ART_DIR/**/*.svg at the largest size it is drawn at into OUT_DIR, with\n"
                 "  OUT_DIR/manifest.json. --exact 540x960 also bakes every size drawn at that view;\n"
                 "  --ladder STEP adds a level every STEP raster buckets between those and the largest\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    int jobs = 4, ladder = 0;
    std::string exact;
    for (int i = 4; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage();
        if (option == "--exact") {
            exact = argv[i + 1];
            continue;
        }
        char* end = nullptr;
        const long value = std::strtol(argv[i + 1], &end, 10);
        if (*end || value < 0 || value > 64) return Usage();
        if (option == "--jobs" && value > 0)
            jobs = static_cast<int>(value);
        else if (option == "--ladder")
            ladder = static_cast<int>(value);
        else
            return Usage();
    }
    floe::art::BakePlan plan;
    plan.SetLadderStep(ladder);
    plan.SetReferenceView(exact);
    std::string why;
    if (!plan.ReadDrawnSizes(argv[2], &why)) {
        std::fprintf(stderr, "floe_art_bake: %s\n", why.c_str());
        return 1;
    }
    floe::art::BakeResult result;
    if (!floe::art::ArtBaker::Bake(argv[1], plan, argv[3], jobs, &result, &why)) {
        std::fprintf(stderr, "floe_art_bake: %s\n", why.c_str());
        return 1;
    }
    std::printf("floe_art_bake: %d files, %d pictures, %.2f MB in %s\n", result.files, result.pictures,
                result.bytes / 1e6, argv[3]);
    return 0;
}
