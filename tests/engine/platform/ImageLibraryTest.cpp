#include "engine/platform/ImageLibrary.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PngEncoder.h"

namespace floe::test {
namespace {

using engine::ImageLibrary;

// A library that will not open, or opens without SDL_image's functions, leaves them unset and says
// why, so pictures are reported undecodable instead of called through null.
TEST(ImageLibrary, ALibraryWithoutTheFunctionsIsRefusedWithItsReason) {
    struct Case {
        const char* soname;
        const char* mentions;
    } const cases[] = {
        {"libfloe-no-such-library.so.1", "libfloe-no-such-library.so.1"},
        {"libz.so.1", "libz.so.1 has no IMG_Load_RW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        std::string error;
        const ImageLibrary lib = ImageLibrary::Open(c.soname, &error);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(lib.load_rw, nullptr);
        EXPECT_EQ(lib.save_png_rw, nullptr);
    }
}

// The game's own SDL_image, opened on first use: a surface encoded to PNG reads back the same.
TEST(ImageLibrary, APngWrittenThroughItReadsBackTheSame) {
    const ImageLibrary* lib = ImageLibrary::Get();
    ASSERT_NE(lib, nullptr);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xFF336699u);
    std::string png;
    ASSERT_TRUE(engine::PngEncoder::Encode(surface, png)) << SDL_GetError();
    SDL_FreeSurface(surface);
    ASSERT_EQ(png.compare(1, 3, "PNG"), 0);

    SDL_Surface* read = lib->load_rw(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(read, nullptr) << SDL_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(read);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, 3);
    EXPECT_EQ(argb->h, 2);
    EXPECT_EQ(static_cast<const uint32_t*>(argb->pixels)[0] | 0xFF000000u, 0xFF336699u);
    SDL_FreeSurface(argb);
}

}  // namespace
}  // namespace floe::test
