#include "engine/render/SvgDocument.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace engine {

std::unique_ptr<SvgDocument> SvgDocument::Open(const std::string& path, std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (why) *why = "no such file";
        return nullptr;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        if (why) *why = error ? error->message : "unreadable SVG";
        if (error) g_error_free(error);
        return nullptr;
    }
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // Only a viewBox: its size is the drawing's size in pixels.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
        if (hasViewBox) w = viewBox.width, h = viewBox.height;
    }
    if (!(w > 0 && h > 0)) {
        if (why) *why = "the drawing has no size";
        g_object_unref(handle);
        return nullptr;
    }
    return std::unique_ptr<SvgDocument>(
        new SvgDocument(handle, {static_cast<float>(w), static_cast<float>(h)}));
}

SvgDocument::~SvgDocument() {
    g_object_unref(static_cast<RsvgHandle*>(_handle));
}

SDL_Surface* SvgDocument::Render(const Rect& region, int width, int height, std::string* why) const {
    double sx = width / static_cast<double>(region.width);
    double sy = height / static_cast<double>(region.height);
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(cs);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -region.x, -region.y);
    RsvgRectangle viewport{0, 0, _size.x, _size.y};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(static_cast<RsvgHandle*>(_handle), cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    SDL_Surface* surface = nullptr;
    if (!ok) {
        if (why) *why = error ? error->message : "unknown";
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        const unsigned char* src = cairo_image_surface_get_data(cs);
        int srcStride = cairo_image_surface_get_stride(cs);
        // cairo keeps premultiplied colour; SDL blends straight alpha, so divide it back out.
        for (int y = 0; surface && y < height; ++y) {
            const uint32_t* in = reinterpret_cast<const uint32_t*>(src + y * srcStride);
            uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                        y * surface->pitch);
            for (int x = 0; x < width; ++x) {
                uint32_t p = in[x];
                uint32_t a = p >> 24;
                if (a == 0) {
                    out[x] = 0;
                } else if (a == 255) {
                    out[x] = p;
                } else {
                    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                    out[x] =
                        (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
                }
            }
        }
        if (!surface && why) *why = SDL_GetError();
    }
    if (error) g_error_free(error);
    cairo_surface_destroy(cs);
    return surface;
}

}  // namespace engine
