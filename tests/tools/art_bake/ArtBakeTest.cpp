/*
 * Checks two parts of the art baker: which pixel sizes a drawing is baked at, and whether a
 * written PNG keeps its pixels. The plan tests feed BakePlan a file of drawn sizes, a reference
 * view and the documents' own sizes, then ask for the levels of one file. The PNG test generates
 * pictures, writes them with PngFile and compares the loaded surface with the source bytes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"
#include "tools/art_bake/BakePlan.h"
#include "tools/art_bake/PngFile.h"

namespace floe::test {
namespace {

using art::BakePlan;
using Sizes = std::vector<BakePlan::Size>;

const char* kDrawn = R"({"sprites": {
    "ui/a.svg": {"540x960": [[10, 10], [20, 20]], "1080x1920": [[25, 25], [40, 40]]},
    "world/scarves/card_01.svg": {"540x960": [[205, 205]], "1080x1920": [[400, 400]]}}})";

BakePlan Plan(const TempDir& dir, const std::string& exactView) {
    WriteFile(dir.path() / "drawn.json", kDrawn);
    BakePlan plan;
    std::string why;
    // EXPECT is used since gtest's ASSERT macros need a function returning void, and this one
    // returns the plan.
    EXPECT_TRUE(plan.ReadDrawnSizes((dir.path() / "drawn.json").string(), &why)) << why;
    plan.SetReferenceView(exactView);
    plan.SetDocumentSizes({{"ui/a.svg", {20, 20}},
                           {"ui/b.svg", {64, 32}},
                           {"world/scarves/card_01.svg", {256, 256}},
                           {"world/scarves/card_02.svg", {256, 256}},
                           {"world/scarves/card_big.svg", {512, 512}}});
    return plan;
}

// The largest size drawn at any view always; every size of the exact view when one is named; a file
// never drawn takes its numbered sibling's sizes when it is drawn on the same canvas, else its own size.
TEST(ArtBakePlan, BakesTheLargestDrawnSizeTheExactViewsSizesAndSiblingsSizes) {
    TempDir dir;
    struct Case {
        const char* exactView;
        const char* file;
        Sizes levels;
    };
    // card_02 borrows from card_01, whose document is also 256x256: 400 alone, or 205 and 400 with
    // the exact view. card_big is 512x512, so it keeps its own size, and a file without a document
    // size gets no levels.
    const Case cases[] = {
        {"", "ui/a.svg", {{40, 40}}},
        {"540x960", "ui/a.svg", {{10, 10}, {20, 20}, {40, 40}}},
        {"", "world/scarves/card_02.svg", {{400, 400}}},
        {"540x960", "world/scarves/card_02.svg", {{205, 205}, {400, 400}}},
        {"", "world/scarves/card_big.svg", {{512, 512}}},
        {"", "ui/b.svg", {{64, 32}}},
        {"", "ui/unknown.svg", {}},
    };
    for (const Case& c : cases) {
        BakePlan plan = Plan(dir, c.exactView);
        EXPECT_EQ(plan.LevelsFor(c.file), c.levels) << c.file << " exact '" << c.exactView << "'";
    }
    // Rungs of the game's raster buckets between the exact view's largest size and the largest.
    BakePlan plan = Plan(dir, "540x960");
    plan.SetLadderStep(1);
    // Without the step the same view gives 10, 20 and 40, so 25 and 32 are what it adds.
    EXPECT_EQ(plan.LevelsFor("ui/a.svg"), (Sizes{{10, 10}, {20, 20}, {25, 25}, {32, 32}, {40, 40}}));
}

TEST(ArtBakePlan, ADrawnSizesFileThatIsNotOneIsRefused) {
    TempDir dir;
    // In turn: a list at the top level, sizes not grouped by view, a size with one number, and a
    // zero width.
    for (const char* text :
         {"[]", R"({"sprites": {"a.svg": [[1, 2]]}})", R"({"sprites": {"a.svg": {"540x960": [[1]]}}})",
          R"({"sprites": {"a.svg": {"540x960": [[0, 4]]}}})"}) {
        WriteFile(dir.path() / "drawn.json", text);
        BakePlan plan;
        std::string why;
        EXPECT_FALSE(plan.ReadDrawnSizes((dir.path() / "drawn.json").string(), &why)) << text;
        EXPECT_NE(why.find("drawn.json"), std::string::npos) << why;
    }
}

// However the writer packs a picture (a 1-bit palette, a full palette, no alpha, full RGBA), it reads
// back pixel for pixel.
TEST(ArtBakePng, EveryPackingReadsBackExactly) {
    TempDir dir;
    struct Case {
        const char* name;
        int colours;  // distinct colours in the picture
        bool opaque;
    };
    for (const Case& c : {Case{"two", 2, false}, Case{"palette", 200, false}, Case{"rgb", 5000, true},
                          Case{"rgba", 5000, false}}) {
        // 83 is not a multiple of 8, so a row at one bit per pixel ends in a partly filled byte.
        const int w = 83, h = 71;
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
        for (int i = 0; i < w * h; ++i) {
            // 7919 shares no factor with 2, 200 or 5000, and there are 5893 pixels, so k takes
            // each value below colours at least once.
            const int k = (i * 7919) % c.colours;
            rgba[i * 4 + 0] = static_cast<unsigned char>(k * 37);
            rgba[i * 4 + 1] = static_cast<unsigned char>(k / 7);
            rgba[i * 4 + 2] = static_cast<unsigned char>(k * 11 + 5);
            // k 0 gives red 0, green 0, blue 5 and alpha 0, so a fully transparent pixel must keep
            // its colour too.
            rgba[i * 4 + 3] = c.opaque ? 255 : static_cast<unsigned char>(k % 2 ? 255 : k % 251);
        }
        const std::string path = (dir.path() / (std::string(c.name) + ".png")).string();
        std::string why;
        ASSERT_TRUE(art::PngFile::Write(path, rgba, w, h, &why)) << why;
        std::string error;
        SDL_Surface* read = LoadImage(path, &error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(read->w, w);
        ASSERT_EQ(read->h, h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(read->pixels) +
                                                                     y * read->pitch)[x];
                const unsigned char* want = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                // The loaded pixels hold alpha in the top byte, then red, green and blue, while
                // the source bytes run red, green, blue, alpha.
                const uint32_t expected =
                    uint32_t{want[3]} << 24 | uint32_t{want[0]} << 16 | uint32_t{want[1]} << 8 | want[2];
                wrong += p != expected;
            }
        EXPECT_EQ(wrong, 0) << c.name;
        SDL_FreeSurface(read);
    }
}

}  // namespace
}  // namespace floe::test
