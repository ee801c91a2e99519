#pragma once
// librsvg and the cairo it draws with, opened at run time rather than linked into the game. Linked, they
// and the two dozen libraries under them (gio, pango, ICU, libxml2, gdk-pixbuf, pixman, fontconfig)
// were mapped and relocated before main() at every launch, about 14 ms before the first frame could
// start. Opened on a thread while SDL connects to the display, they are ready by the time the loader's
// logo is read.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

namespace engine {

struct RsvgLibrary {
    // Starts opening the libraries (once per process) and returns at once.
    static void LoadInBackground();
    // The opened library, waiting for the load if it is still under way; nullptr (logged once) when
    // librsvg cannot be opened or lacks a function the game calls.
    static const RsvgLibrary* Get();
    // Opens `soname` and finds every function below in it (cairo's and GLib's through librsvg's own
    // dependencies); the error names what failed. The loads above open librsvg's ABI name.
    static RsvgLibrary Open(const char* soname, std::string* error);

    decltype(&rsvg_handle_new_from_file) handle_new_from_file = nullptr;
    decltype(&rsvg_handle_new_from_data) handle_new_from_data = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) handle_get_intrinsic_size_in_pixels = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) handle_get_intrinsic_dimensions = nullptr;
    decltype(&rsvg_handle_render_document) handle_render_document = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
    decltype(&g_error_free) error_free = nullptr;
    decltype(&cairo_image_surface_create_for_data) image_surface_create_for_data = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_scale) scale = nullptr;
    decltype(&cairo_translate) translate = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    decltype(&cairo_surface_flush) surface_flush = nullptr;
    decltype(&cairo_surface_destroy) surface_destroy = nullptr;
};

}  // namespace engine
