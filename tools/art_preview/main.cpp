// floe_art_preview: contact sheets, a mock play screen and a check of the SVG art set.
#include "ArtCheck.h"
#include "ContactSheet.h"
#include "SceneMock.h"
#include "SvgArt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace floe::art;

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  floe_art_preview check ART_DIR            check the art set; exit 1 on problems\n"
                 "  floe_art_preview sheets ART_DIR OUT_DIR   contact sheets (world art at 60 px per unit)\n"
                 "  floe_art_preview scene ART_DIR OUT.png    a mock phone screen of live play\n"
                 "  floe_art_preview menus ART_DIR OUT.png    mock menu screens side by side\n"
                 "  floe_art_preview stack OUT.png SCALE FILE.svg[@RRGGBB]...  draw files on top of one "
                 "another, tinted\n");
    return 2;
}

bool ParseScale(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && out > 0 && out <= 16;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "check" && argc == 3) {
        const auto problems = ArtCheck::Run(argv[2]);
        for (const auto& p : problems)
            std::fprintf(stderr, "art: %s\n", p.c_str());
        std::printf("art set check: %s\n", problems.empty() ? "ok" : "problems found");
        return problems.empty() ? 0 : 1;
    }
    if (cmd == "sheets" && argc == 4) {
        const fs::path art = argv[2], out = argv[3];
        std::error_code ec;
        fs::create_directories(out, ec);
        if (ec) {
            std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
            return 1;
        }
        struct Sheet {
            const char* folder;
            ContactSheet::Def def;
        };
        const Sheet sheets[] = {
            {"world", {0.6, 330, 0xEAF6FF, 8}},
            {"world/scarves", {1.0, 130, 0xEAF6FF, 10}},
            {"ui", {0.35, 360, 0x2B3A48, 6}},
            {"ui/icons", {1.0, 70, 0x6DBEE5, 10}},
        };
        for (const auto& s : sheets) {
            std::string name = s.folder;
            for (auto& c : name)
                if (c == '/') c = '_';
            const fs::path png = out / (name + ".png");
            if (ContactSheet::Render(art / s.folder, png, s.def) > 0)
                std::printf("%s\n", png.string().c_str());
        }
        return 0;
    }
    if (cmd == "scene" && argc == 4) return SceneMock::Render(argv[2], argv[3]) ? 0 : 1;
    if (cmd == "menus" && argc == 4) return SceneMock::RenderMenus(argv[2], argv[3]) ? 0 : 1;
    if (cmd == "stack" && argc >= 5) {
        double scale = 1;
        if (!ParseScale(argv[3], scale)) return Usage();
        double w = 0, h = 0;
        auto split = [](const std::string& arg, unsigned& tint) {
            tint = 0xFFFFFF;
            const auto at = arg.find('@');
            if (at == std::string::npos) return arg;
            tint = static_cast<unsigned>(std::strtoul(arg.c_str() + at + 1, nullptr, 16));
            return arg.substr(0, at);
        };
        unsigned tint = 0;
        for (int i = 4; i < argc; ++i) {
            SvgArt a(split(argv[i], tint));
            if (!a.Ok()) {
                std::fprintf(stderr, "%s: %s\n", argv[i], a.Error().c_str());
                return 1;
            }
            w = std::max(w, a.Width() * scale);
            h = std::max(h, a.Height() * scale);
        }
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w) + 1, static_cast<int>(h) + 1);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0xEA / 255.0, 0xF6 / 255.0, 1.0);
        cairo_paint(cr);
        for (int i = 4; i < argc; ++i) {
            const std::string file = split(argv[i], tint);
            SvgArt(file).Draw(cr, w / 2, h / 2, scale, 0, tint);
        }
        cairo_destroy(cr);
        const bool ok = cairo_surface_write_to_png(surface, argv[2]) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        return ok ? 0 : 1;
    }
    return Usage();
}
