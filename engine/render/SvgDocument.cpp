/*
 * Open parses a file with librsvg and settles the drawing's size, and the resulting SvgDocument
 * owns the librsvg handle until it is destroyed. RenderInto has cairo draw a region into the
 * caller's memory, then converts the pixels in place to the straight alpha SDL expects. Render is
 * the same path with a new SDL surface as the memory. Failures return null or false, with the
 * reason written when `why` is given.
 */
#include "engine/render/SvgDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/render/RsvgLibrary.h"

namespace engine {

std::unique_ptr<SvgDocument> SvgDocument::Open(const std::string& path, std::string* why) {
    // With an error_code a file system error counts as "no such file" instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (why) *why = "no such file";
        return nullptr;
    }
    const RsvgLibrary* rsvg = RsvgLibrary::Get();
    if (!rsvg) {
        if (why) *why = "librsvg is not available";
        return nullptr;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg->handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        // The message is copied into the string before error_free releases it.
        if (why) *why = error ? error->message : "unreadable SVG";
        if (error) rsvg->error_free(error);
        return nullptr;
    }
    double w = 0, h = 0;
    if (!rsvg->handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // Only a viewBox: its size is the drawing's size in pixels.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        rsvg->handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
        // A viewBox of "0 0 64 32" without width and height gives 64 x 32.
        if (hasViewBox) w = viewBox.width, h = viewBox.height;
    }
    // Written as a negation so that NaN is refused as well. The handle is released here because no
    // SvgDocument exists yet to do it.
    if (!(w > 0 && h > 0)) {
        if (why) *why = "the drawing has no size";
        rsvg->object_unref(handle);
        return nullptr;
    }
    return std::unique_ptr<SvgDocument>(
        new SvgDocument(handle, {static_cast<float>(w), static_cast<float>(h)}));
}

void SvgDocument::LoadLibraryInBackground() {
    RsvgLibrary::LoadInBackground();
}

// A document exists only once the library was opened.
SvgDocument::~SvgDocument() {
    RsvgLibrary::Get()->object_unref(static_cast<RsvgHandle*>(_handle));
}

SDL_Surface* SvgDocument::Render(const Rect& region, int width, int height, std::string* why) const {
    // This format and cairo's ARGB32 both keep alpha in the top byte of a native 32-bit value, so
    // no channels need swapping.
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
    // Rows are addressed as 32-bit pixels, so the pitch must hold a full row and be a multiple of
    // 4.
    if (width <= 0 || height <= 0 || !pixels || pitch < width * 4 || pitch % 4 != 0) {
        if (why) *why = "no room to draw into";
        return false;
    }
    const RsvgLibrary& rsvg = *RsvgLibrary::Get();  // opened: this document was read with it
    auto* bytes = reinterpret_cast<unsigned char*>(pixels);
    // cairo draws over what is already there, so the memory has to start out transparent.
    std::memset(bytes, 0, static_cast<size_t>(height) * pitch);
    cairo_surface_t* cs =
        rsvg.image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, width, height, pitch);
    cairo_t* cr = rsvg.create(cs);
    // cairo applies the later call first: a point moves by the region's corner and is then scaled.
    // For region {50, 20, 100, 100} into 200 x 200, (60, 30) becomes (10, 10), then (20, 20).
    rsvg.scale(cr, width / static_cast<double>(region.width), height / static_cast<double>(region.height));
    rsvg.translate(cr, -region.x, -region.y);
    // The viewport is the whole drawing, so its coordinates stay in SVG pixels and parts beyond
    // the region fall off the surface.
    const RsvgRectangle viewport{0, 0, _size.x, _size.y};
    GError* error = nullptr;
    const bool ok = rsvg.handle_render_document(static_cast<RsvgHandle*>(_handle), cr, &viewport, &error);
    rsvg.destroy(cr);
    // Pending drawing must reach the memory before the loop below reads it.
    rsvg.surface_flush(cs);
    rsvg.surface_destroy(cs);
    if (!ok) {
        if (why) *why = error ? error->message : "unknown";
        if (error) rsvg.error_free(error);
        return false;
    }
    // cairo keeps premultiplied colour; SDL blends straight alpha, so divide it back out.
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(bytes + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Handled apart because the division below needs a non-zero alpha.
            if (a == 0) {
                row[x] = 0;
            } else if (a != 255) {
                // Adding a / 2 rounds to nearest: colour 64 at alpha 128 becomes 128. The cap
                // keeps a result within its byte.
                auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
            }
        }
    }
    return true;
}

}  // namespace engine
