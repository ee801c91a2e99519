// The browser build has no SVG renderer (browser/SvgDocument.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/render/RsvgLibrary.h"

#include "engine/platform/BackgroundLoad.h"
#include "engine/platform/RuntimeLibrary.h"

namespace engine {

namespace {

// The library by its ABI name, as the linker would have recorded it.
constexpr const char* kSoname = "librsvg-2.so.2";

RsvgLibrary OpenGameLibrary(std::string* error) {
    return RsvgLibrary::Open(kSoname, error);
}

// Never destroyed, like the library it opens: what the library made (a document, a digest taken at
// exit) may be let go of by other statics after this one would be gone.
BackgroundLoad<RsvgLibrary>& Load() {
    static auto* load = new BackgroundLoad<RsvgLibrary>(&OpenGameLibrary, "Drawing SVG art (librsvg)");
    return *load;
}

}  // namespace

RsvgLibrary RsvgLibrary::Open(const char* soname, std::string* error) {
    RsvgLibrary r;
    RuntimeLibrary lib(soname);
    lib.Find("rsvg_handle_new_from_file", r.handle_new_from_file)
        .Find("rsvg_handle_get_intrinsic_size_in_pixels", r.handle_get_intrinsic_size_in_pixels)
        .Find("rsvg_handle_get_intrinsic_dimensions", r.handle_get_intrinsic_dimensions)
        .Find("rsvg_handle_render_document", r.handle_render_document)
        .Find("g_object_unref", r.object_unref)
        .Find("g_error_free", r.error_free)
        .Find("cairo_image_surface_create_for_data", r.image_surface_create_for_data)
        .Find("cairo_create", r.create)
        .Find("cairo_scale", r.scale)
        .Find("cairo_translate", r.translate)
        .Find("cairo_destroy", r.destroy)
        .Find("cairo_surface_flush", r.surface_flush)
        .Find("cairo_surface_destroy", r.surface_destroy);
    if (error) *error = lib.error();
    return lib.ok() ? r : RsvgLibrary{};
}

void RsvgLibrary::LoadInBackground() {
    Load().Start();
}

const RsvgLibrary* RsvgLibrary::Get() {
    return Load().Get();
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
