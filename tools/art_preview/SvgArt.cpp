#include "SvgArt.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>

namespace floe::art {

SvgArt::SvgArt(const std::string& path) {
    GError* err = nullptr;
    _handle = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!_handle) {
        _error = err ? err->message : "unreadable";
        if (err) g_error_free(err);
        return;
    }
    gboolean hasW = FALSE, hasH = FALSE, hasVb = FALSE;
    RsvgLength w{}, h{};
    RsvgRectangle vb{};
    rsvg_handle_get_intrinsic_dimensions(_handle, &hasW, &w, &hasH, &h, &hasVb, &vb);
    _hasViewBox = hasVb;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(_handle, &_width, &_height) && hasVb) {
        _width = vb.width;
        _height = vb.height;
    }
}

SvgArt::~SvgArt() {
    if (_handle) g_object_unref(_handle);
}

void SvgArt::Draw(cairo_t* cr, double cx, double cy, double scale, double degrees, unsigned tintRgb,
                  double alpha) const {
    if (!_handle || _width <= 0 || _height <= 0 || scale <= 0) return;
    // Rasterise upright at the drawn size, then place the picture: the game does the same (an SVG becomes a
    // texture at load time, which is then moved, turned and tinted).
    const int w = static_cast<int>(std::ceil(_width * scale)),
              h = static_cast<int>(std::ceil(_height * scale));
    cairo_surface_t* sprite = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* sc = cairo_create(sprite);
    cairo_scale(sc, scale, scale);
    RsvgRectangle viewport{0, 0, _width, _height};
    GError* err = nullptr;
    if (!rsvg_handle_render_document(_handle, sc, &viewport, &err)) {
        std::fprintf(stderr, "librsvg could not draw the art: %s\n", err ? err->message : "unknown error");
        if (err) g_error_free(err);
    }
    cairo_destroy(sc);
    if (tintRgb != 0xFFFFFF) {
        // Multiply by the tint, then cut back to the art's own coverage.
        cairo_surface_t* tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* tc = cairo_create(tinted);
        cairo_set_source_surface(tc, sprite, 0, 0);
        cairo_paint(tc);
        cairo_set_operator(tc, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(tc, ((tintRgb >> 16) & 0xFF) / 255.0, ((tintRgb >> 8) & 0xFF) / 255.0,
                             (tintRgb & 0xFF) / 255.0);
        cairo_paint(tc);
        cairo_set_operator(tc, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(tc, sprite, 0, 0);
        cairo_paint(tc);
        cairo_destroy(tc);
        cairo_surface_destroy(sprite);
        sprite = tinted;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * M_PI / 180.0);
    cairo_set_source_surface(cr, sprite, -w / 2.0, -h / 2.0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(sprite);
}

}  // namespace floe::art
