#include "SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>

namespace floe::art {

SvgRaster::SvgRaster(const std::string& path) {
    GError* error = nullptr;
    _handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!_handle) {
        _error = error ? error->message : "unreadable SVG";
        if (error) g_error_free(error);
        return;
    }
    if (!rsvg_handle_get_intrinsic_size_in_pixels(_handle, &_width, &_height)) {
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(_handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
        if (hasViewBox) _width = viewBox.width, _height = viewBox.height;
    }
    if (!(_width > 0 && _height > 0)) {
        _error = "the drawing has no size";
        g_object_unref(_handle);
        _handle = nullptr;
    }
}

SvgRaster::~SvgRaster() {
    if (_handle) g_object_unref(_handle);
}

std::vector<unsigned char> SvgRaster::Draw(int width, int height, std::string* why) const {
    if (!_handle || width <= 0 || height <= 0) {
        if (why) *why = _handle ? "no pixels asked for" : _error;
        return {};
    }
    // The game keeps the drawing's size as floats; scale exactly as it does.
    const float docW = static_cast<float>(_width), docH = static_cast<float>(_height);
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(cs);
    cairo_scale(cr, width / static_cast<double>(docW), height / static_cast<double>(docH));
    RsvgRectangle viewport{0, 0, docW, docH};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(_handle, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    std::vector<unsigned char> rgba;
    if (!drawn) {
        if (why) *why = error ? error->message : "librsvg could not draw it";
    } else {
        rgba.resize(static_cast<size_t>(width) * height * 4);
        const unsigned char* src = cairo_image_surface_get_data(cs);
        const int stride = cairo_image_surface_get_stride(cs);
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
            unsigned char* out = &rgba[static_cast<size_t>(y) * width * 4];
            for (int x = 0; x < width; ++x, out += 4) {
                const uint32_t p = in[x], a = p >> 24;
                auto un = [a](uint32_t c) {
                    return a == 255 ? c
                                    : static_cast<uint32_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
                };
                if (a == 0) {
                    out[0] = out[1] = out[2] = out[3] = 0;
                } else {
                    out[0] = static_cast<unsigned char>(un((p >> 16) & 0xFF));
                    out[1] = static_cast<unsigned char>(un((p >> 8) & 0xFF));
                    out[2] = static_cast<unsigned char>(un(p & 0xFF));
                    out[3] = static_cast<unsigned char>(a);
                }
            }
        }
    }
    if (error) g_error_free(error);
    cairo_surface_destroy(cs);
    return rgba;
}

}  // namespace floe::art
