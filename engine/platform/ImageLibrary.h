#pragma once
// SDL_image, opened at run time rather than linked into the game: only screenshots and the web view's
// pictures use it, and linked it brought its TIFF, WebP, JPEG, LERC and JBIG libraries into every
// launch before main().

#include <SDL_image.h>

#include <string>

namespace engine {

struct ImageLibrary {
    // The opened library, opening it on first use; nullptr (logged once) when SDL_image cannot be
    // opened or lacks a function the game calls.
    static const ImageLibrary* Get();
    // Opens `soname` and finds every function below in it; the error names what failed. Get opens
    // SDL_image's ABI name.
    static ImageLibrary Open(const char* soname, std::string* error);

    decltype(&IMG_Load_RW) load_rw = nullptr;
    decltype(&IMG_SavePNG_RW) save_png_rw = nullptr;
};

}  // namespace engine
