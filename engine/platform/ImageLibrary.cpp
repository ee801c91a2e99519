// The browser build links its own PNG writer (browser/PngEncoder.cpp) and has no web view pictures.
#ifndef __EMSCRIPTEN__
#include "engine/platform/ImageLibrary.h"

#include "engine/platform/BackgroundLoad.h"
#include "engine/platform/RuntimeLibrary.h"

namespace engine {

namespace {

// The library by its ABI name, as the linker would have recorded it.
constexpr const char* kSoname = "libSDL2_image-2.0.so.0";

ImageLibrary OpenGameLibrary(std::string* error) {
    return ImageLibrary::Open(kSoname, error);
}

// Never destroyed, like the library it opens: nothing made with it may outlive a static here.
BackgroundLoad<ImageLibrary>& Load() {
    static auto* load =
        new BackgroundLoad<ImageLibrary>(&OpenGameLibrary, "Reading and writing PNG pictures (SDL_image)");
    return *load;
}

}  // namespace

ImageLibrary ImageLibrary::Open(const char* soname, std::string* error) {
    ImageLibrary i;
    RuntimeLibrary lib(soname);
    lib.Find("IMG_Load_RW", i.load_rw).Find("IMG_SavePNG_RW", i.save_png_rw);
    if (error) *error = lib.error();
    return lib.ok() ? i : ImageLibrary{};
}

const ImageLibrary* ImageLibrary::Get() {
    return Load().Get();
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
