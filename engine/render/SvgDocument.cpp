#include "engine/render/SvgDocument.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    if (!RenderInto(region, width, height, static_cast<uint32_t*>(surface->pixels), surface->pitch, why)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool SvgDocument::RenderInto(const Rect& region, int width, int height, uint32_t* pixels, int pitch,
                             std::string* why) const {
    if (width <= 0 || height <= 0 || !pixels || pitch < width * 4 || pitch % 4 != 0) {
        if (why) *why = "no room to draw into";
        return false;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(pixels);
    std::memset(bytes, 0, static_cast<size_t>(height) * pitch);
    cairo_surface_t* cs =
        cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, width, height, pitch);
    cairo_t* cr = cairo_create(cs);
    cairo_scale(cr, width / static_cast<double>(region.width), height / static_cast<double>(region.height));
    cairo_translate(cr, -region.x, -region.y);
    const RsvgRectangle viewport{0, 0, _size.x, _size.y};
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(static_cast<RsvgHandle*>(_handle), cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    cairo_surface_destroy(cs);
    if (!ok) {
        if (why) *why = error ? error->message : "unknown";
        if (error) g_error_free(error);
        return false;
    }
    // cairo keeps premultiplied colour; SDL blends straight alpha, so divide it back out.
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(bytes + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) {
                row[x] = 0;
            } else if (a != 255) {
                auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
            }
        }
    }
    return true;
}

}  // namespace engine
