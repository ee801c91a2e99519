#include "ContactSheet.h"

#include "SvgArt.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace floe::art {
namespace fs = std::filesystem;

namespace {
void SetRgb(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}
}  // namespace

int ContactSheet::Render(const fs::path& folder, const fs::path& outPng, const Def& def) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return -1;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    if (files.empty()) return -1;
    std::sort(files.begin(), files.end());

    std::vector<std::unique_ptr<SvgArt>> arts;
    double cell = 0;
    for (const auto& f : files) {
        arts.push_back(std::make_unique<SvgArt>(f.string()));
        const auto& a = *arts.back();
        cell = std::max(cell, std::min(def.maxCell, std::max(a.Width(), a.Height()) * def.scale));
    }
    cell = std::max(cell, 110.0) + 12;
    const double label = 28;
    const int cols = std::min<int>(def.columns, static_cast<int>(files.size()));
    const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    const int w = static_cast<int>(cols * cell), h = static_cast<int>(rows * (cell + label));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    SetRgb(cr, 0x8A98A6);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (size_t i = 0; i < files.size(); ++i) {
        const double x = static_cast<double>(i % cols) * cell;
        const double y = static_cast<double>(i / cols) * (cell + label);
        SetRgb(cr, def.background);
        cairo_rectangle(cr, x + 1, y + 1, cell - 2, cell - 2);
        cairo_fill(cr);
        const auto& a = *arts[i];
        double s = def.scale;
        const double big = std::max(a.Width(), a.Height()) * s;
        const bool shrunk = big > def.maxCell;
        if (shrunk) s *= def.maxCell / big;
        a.Draw(cr, x + cell / 2, y + cell / 2, s);
        SetRgb(cr, 0xFFFFFF);
        char text[160];
        std::snprintf(text, sizeof text, "%s", files[i].stem().string().c_str());
        cairo_move_to(cr, x + 4, y + cell + 11);
        cairo_show_text(cr, text);
        std::snprintf(text, sizeof text, "%gx%g%s%s", a.Width(), a.Height(), shrunk ? " (shrunk)" : "",
                      a.Ok() ? "" : " BROKEN");
        cairo_move_to(cr, x + 4, y + cell + 23);
        cairo_show_text(cr, text);
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, outPng.string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", outPng.string().c_str());
        return -1;
    }
    return static_cast<int>(files.size());
}

}  // namespace floe::art
