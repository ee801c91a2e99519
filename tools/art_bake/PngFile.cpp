#include "PngFile.h"

#include <png.h>

#include <zlib.h>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace floe::art {

namespace {

struct Layout {
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;  // per palette entry
    std::vector<unsigned char> rows;
    size_t rowBytes = 0;
};

uint32_t Pixel(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Chooses how to store the picture and packs its rows that way.
Layout Pack(const std::vector<unsigned char>& rgba, int width, int height) {
    Layout out;
    const size_t count = static_cast<size_t>(width) * height;
    bool opaque = true;
    std::unordered_map<uint32_t, int> colours;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = &rgba[i * 4];
        opaque = opaque && p[3] == 255;
        if (colours.size() <= 256) colours.emplace(Pixel(p), 0);
    }
    if (colours.size() <= 256) {
        out.colourType = PNG_COLOR_TYPE_PALETTE;
        out.bitDepth = colours.size() <= 2 ? 1 : colours.size() <= 4 ? 2 : colours.size() <= 16 ? 4 : 8;
        // Translucent entries first, so the transparency chunk stays short.
        std::vector<uint32_t> order;
        for (const auto& [c, _] : colours)
            if ((c >> 24) != 255) order.push_back(c);
        for (const auto& [c, _] : colours)
            if ((c >> 24) == 255) order.push_back(c);
        for (size_t i = 0; i < order.size(); ++i) {
            const uint32_t c = order[i];
            colours[c] = static_cast<int>(i);
            out.palette.push_back(
                {static_cast<png_byte>(c), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c >> 16)});
            if ((c >> 24) != 255) out.alphas.push_back(static_cast<png_byte>(c >> 24));
        }
        out.rowBytes = (static_cast<size_t>(width) * out.bitDepth + 7) / 8;
        out.rows.assign(out.rowBytes * height, 0);
        const int perByte = 8 / out.bitDepth;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int index = colours[Pixel(&rgba[(static_cast<size_t>(y) * width + x) * 4])];
                const int shift = 8 - out.bitDepth * (x % perByte + 1);
                out.rows[y * out.rowBytes + x / perByte] |= static_cast<unsigned char>(index << shift);
            }
        return out;
    }
    if (opaque) {
        out.colourType = PNG_COLOR_TYPE_RGB;
        out.rowBytes = static_cast<size_t>(width) * 3;
        out.rows.resize(out.rowBytes * height);
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                out.rows[i * 3 + c] = rgba[i * 4 + c];
        return out;
    }
    out.rowBytes = static_cast<size_t>(width) * 4;
    out.rows = rgba;
    return out;
}

struct Trial {
    int filters;
    int strategy;
};

// One encoding of the packed picture into memory; empty when libpng fails.
std::vector<unsigned char> Encode(const Layout& layout, int width, int height, Trial trial) {
    std::vector<unsigned char> bytes;
    // Made before libpng's error jump point, which must skip no destructor.
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<unsigned char*>(layout.rows.data()) + static_cast<size_t>(y) * layout.rowBytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Read again after libpng's error jump, so it must live in memory.
    volatile bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_set_write_fn(
            png, &bytes,
            [](png_structp p, png_bytep data, png_size_t length) {
                auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
                out->insert(out->end(), data, data + length);
            },
            nullptr);
        png_set_compression_level(png, 9);
        png_set_compression_mem_level(png, 9);
        png_set_compression_strategy(png, trial.strategy);
        png_set_filter(png, 0, trial.filters);
        png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colourType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!layout.palette.empty())
            png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
        if (!layout.alphas.empty())
            png_set_tRNS(png, info, layout.alphas.data(), static_cast<int>(layout.alphas.size()), nullptr);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (!ok) bytes.clear();
    return bytes;
}

}  // namespace

bool PngFile::Write(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
                    std::string* why) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        if (why) *why = "no picture to write";
        return false;
    }
    const Layout layout = Pack(rgba, width, height);
    // What optimisers try first: each row's own filter or none, with zlib's default or filtered
    // matching; the smallest wins.
    const Trial trials[] = {{PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY},
                            {PNG_ALL_FILTERS, Z_FILTERED},
                            {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY},
                            {PNG_FILTER_PAETH, Z_FILTERED}};
    std::vector<unsigned char> best;
    for (const Trial& trial : trials) {
        std::vector<unsigned char> bytes = Encode(layout, width, height, trial);
        if (!bytes.empty() && (best.empty() || bytes.size() < best.size())) best = std::move(bytes);
    }
    FILE* file = best.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(best.data(), 1, best.size(), file) == best.size();
    const bool closed = file && std::fclose(file) == 0;
    if (!written || !closed) {
        if (why) *why = best.empty() ? "libpng could not encode the picture" : "cannot write '" + path + "'";
        if (file) std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace floe::art
