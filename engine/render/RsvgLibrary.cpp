// The browser build has no SVG renderer (browser/SvgDocument.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/render/RsvgLibrary.h"

#include <cstdint>

#include "engine/platform/BackgroundLoad.h"
#include "engine/platform/RuntimeLibrary.h"

namespace engine {

namespace {

// The library by its ABI name, as the linker would have recorded it.
constexpr const char* kSoname = "librsvg-2.so.2";

// librsvg's first drawing pays for GLib's type registrations and for cairo's and librsvg's own start-up;
// paid on the loading thread with a drawing of two pixels, the loader's logo does not pay it.
void WarmUp(const RsvgLibrary& r) {
    static constexpr char kSvg[] =
        "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'><rect width='2' height='2'/></svg>";
    GError* error = nullptr;
    RsvgHandle* handle =
        r.handle_new_from_data(reinterpret_cast<const guint8*>(kSvg), sizeof kSvg - 1, &error);
    if (!handle) {
        if (error) r.error_free(error);
        return;
    }
    uint32_t pixels[2 * 2] = {};
    cairo_surface_t* cs = r.image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                          CAIRO_FORMAT_ARGB32, 2, 2, 2 * 4);
    cairo_t* cr = r.create(cs);
    const RsvgRectangle viewport{0, 0, 2, 2};
    if (!r.handle_render_document(handle, cr, &viewport, &error) && error) r.error_free(error);
    r.destroy(cr);
    r.surface_destroy(cs);
    r.object_unref(handle);
}

RsvgLibrary OpenGameLibrary(std::string* error) {
    RsvgLibrary r = RsvgLibrary::Open(kSoname, error);
    if (error->empty()) WarmUp(r);
    return r;
}

// Never destroyed, like the library it opens: sprites kept in statics let go of their documents at
// exit, after a static here would be gone.
BackgroundLoad<RsvgLibrary>& Load() {
    static auto* load = new BackgroundLoad<RsvgLibrary>(&OpenGameLibrary, "Drawing SVG art (librsvg)");
    return *load;
}

}  // namespace

RsvgLibrary RsvgLibrary::Open(const char* soname, std::string* error) {
    RsvgLibrary r;
    RuntimeLibrary lib(soname);
    lib.Find("rsvg_handle_new_from_file", r.handle_new_from_file)
        .Find("rsvg_handle_new_from_data", r.handle_new_from_data)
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
