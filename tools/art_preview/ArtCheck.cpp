#include "ArtCheck.h"

#include "SvgArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace floe::art {
namespace fs = std::filesystem;

namespace {

// Files the scene builders name. A count above 0 means _name<i> for i in [first, first + count),
// zero-padded to `digits`.
struct Required {
    const char* name;
    int first = 0;
    int count = 0;
    int digits = 1;
};

const Required kRequired[] = {
    {"world/player_head"},
    {"world/player_body"},
    {"world/player_arm"},
    {"world/player_feet"},
    {"world/player_feet_step_a"},
    {"world/player_feet_step_b"},
    {"world/player_scarf"},
    {"world/scarves/scarf_", 1, 50, 2},
    {"world/scarves/card_", 1, 50, 2},
    {"world/penguin_body_upright"},
    {"world/penguin_body_fallen"},
    {"world/penguin_head"},
    {"world/penguin_hair"},
    {"world/penguin_hair_downed"},
    {"world/penguin_arm"},
    {"world/penguin_feet"},
    {"world/penguin_feet_step_a"},
    {"world/penguin_feet_step_b"},
    {"world/big_snowball"},
    {"world/snowball"},
    {"world/fish"},
    {"world/heart"},
    {"world/snowpile_", 0, 6},
    {"world/ice_crack_", 0, 4},
    {"world/splash_", 0, 3},
    {"world/water"},
    {"world/floe"},
    {"world/igloo"},
    {"world/puff"},
    {"world/sparkle"},
    {"world/ice_shard"},
    {"world/snow_flake"},
    {"ui/logo"},
    {"ui/game_title"},
    {"ui/panel"},
    {"ui/button_primary"},
    {"ui/button_secondary"},
    {"ui/button_danger"},
    {"ui/button_round"},
    {"ui/toggle_on"},
    {"ui/toggle_off"},
    {"ui/slider_track"},
    {"ui/slider_fill"},
    {"ui/slider_handle"},
    {"ui/dot"},
    {"ui/dot_selected"},
    {"ui/hud_heart"},
    {"ui/hud_heart_empty"},
    {"ui/hud_snowball_slot"},
    {"ui/hud_snowball"},
    {"ui/hud_coin_badge"},
    {"ui/throw_button"},
    {"ui/slide_button"},
    {"ui/slide_cooldown"},
    {"ui/joystick_base"},
    {"ui/joystick_knob"},
    {"ui/touch_ripple"},
    {"ui/banner_house"},
    {"ui/banner_offline"},
    {"ui/ad_interstitial"},
    {"ui/ad_rewarded"},
    {"ui/tutorial_steer"},
    {"ui/tutorial_pickup"},
    {"ui/tutorial_throw"},
    {"ui/tutorial_slide"},
    {"ui/tutorial_danger"},
    {"ui/tutorial_collect"},
    {"ui/privacy_shield"},
    {"ui/age_cake"},
    {"ui/icons/pause"},
    {"ui/icons/play"},
    {"ui/icons/home"},
    {"ui/icons/restart"},
    {"ui/icons/shop"},
    {"ui/icons/options"},
    {"ui/icons/credits"},
    {"ui/icons/quit"},
    {"ui/icons/close"},
    {"ui/icons/back"},
    {"ui/icons/music"},
    {"ui/icons/music_off"},
    {"ui/icons/speaker"},
    {"ui/icons/speaker_off"},
    {"ui/icons/vibration"},
    {"ui/icons/vibration_off"},
    {"ui/icons/tutorial"},
    {"ui/icons/tutorial_off"},
    {"ui/icons/check"},
    {"ui/icons/chevron_left"},
    {"ui/icons/chevron_right"},
    {"ui/icons/coin"},
    {"ui/icons/heart"},
    {"ui/icons/snowball"},
    {"ui/icons/video"},
    {"ui/icons/gamepad"},
};

// Parts the game stacks at one point must share a canvas, or they would not line up.
struct SameCanvas {
    const char* folder;
    const char* prefix;
};
const SameCanvas kSameCanvas[] = {
    {"world", "player_"},   {"world/scarves", "scarf_"}, {"world", "penguin_"},
    {"world", "snowpile_"}, {"world", "ice_crack_"},     {"world", "splash_"},
};

// Art the game tints by multiplying a colour: it must be drawn in greys, or the tint comes out wrong.
const char* const kTinted[] = {
    "world/player_scarf",   "world/penguin_hair", "world/penguin_hair_downed",
    "world/puff",           "world/sparkle",      "world/snow_flake",
    "ui/hud_snowball_slot", "ui/touch_ripple",    "ui/slide_cooldown",
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Pixels {
    cairo_surface_t* surface = nullptr;
    int w = 0, h = 0, stride = 0;
    unsigned char* data = nullptr;
    ~Pixels() {
        if (surface) cairo_surface_destroy(surface);
    }
    // Un-premultiplied channels of pixel (x, y): r, g, b, a.
    void At(int x, int y, int out[4]) const {
        const unsigned v = *reinterpret_cast<const unsigned*>(data + y * stride + x * 4);
        const int a = static_cast<int>(v >> 24);
        out[3] = a;
        for (int c = 0; c < 3; ++c) {
            const int pm = static_cast<int>((v >> (16 - 8 * c)) & 0xFF);
            out[c] = a ? pm * 255 / a : 0;
        }
    }
};

void RenderInto(const SvgArt& art, double scale, Pixels& px) {
    px.w = std::max(1, static_cast<int>(std::ceil(art.Width() * scale)));
    px.h = std::max(1, static_cast<int>(std::ceil(art.Height() * scale)));
    px.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.w, px.h);
    cairo_t* cr = cairo_create(px.surface);
    art.Draw(cr, px.w / 2.0, px.h / 2.0, scale);
    cairo_destroy(cr);
    cairo_surface_flush(px.surface);
    px.stride = cairo_image_surface_get_stride(px.surface);
    px.data = cairo_image_surface_get_data(px.surface);
}

void CheckFile(const fs::path& p, const std::string& rel, std::vector<std::string>& problems) {
    const std::string text = ReadText(p);
    // Elements that pull in fonts, pictures, scripts or style sheets: game art is shapes only.
    for (const char* tag : {"text", "image", "script", "foreignObject", "style"}) {
        const std::string open = std::string("<") + tag;
        for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
            const char next = at + open.size() < text.size() ? text[at + open.size()] : '>';
            if (next == ' ' || next == '>' || next == '/' || next == '\n' || next == '\t') {
                problems.push_back(rel + ": uses <" + tag + "> (game art is self-contained shapes)");
                break;
            }
        }
    }
    if (text.find("@import") != std::string::npos) problems.push_back(rel + ": imports a style sheet");
    // Every reference must stay inside the file (href="#id", url(#id)).
    for (size_t at = text.find("href"); at != std::string::npos; at = text.find("href", at + 4)) {
        size_t q = text.find_first_not_of(" \t=", at + 4);
        if (q == std::string::npos || (text[q] != '"' && text[q] != '\'')) continue;
        const size_t end = text.find(text[q], q + 1);
        const std::string value =
            text.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
        if (value.rfind('#', 0) != 0) problems.push_back(rel + ": refers outside the file: " + value);
    }
    for (size_t at = text.find("url("); at != std::string::npos; at = text.find("url(", at + 4)) {
        const size_t v = text.find_first_not_of(" \t'\"", at + 4);
        const size_t end = text.find(')', at);
        const std::string value =
            v == std::string::npos ? "" : text.substr(v, end == std::string::npos ? 32 : end - v);
        if (value.rfind('#', 0) != 0) problems.push_back(rel + ": refers outside the file: " + value);
    }

    SvgArt art(p.string());
    if (!art.Ok()) {
        problems.push_back(rel + ": librsvg cannot read it: " + art.Error());
        return;
    }
    if (!art.HasViewBox()) problems.push_back(rel + ": has no viewBox");
    if (art.Width() <= 0 || art.Height() <= 0) {
        problems.push_back(rel + ": has no size");
        return;
    }
    Pixels px;
    RenderInto(art, std::min(1.0, 256.0 / std::max(art.Width(), art.Height())), px);
    bool drawn = false;
    for (int y = 0; y < px.h && !drawn; ++y)
        for (int x = 0; x < px.w && !drawn; ++x) {
            int c[4];
            px.At(x, y, c);
            drawn = c[3] > 0;
        }
    if (!drawn) problems.push_back(rel + ": renders as nothing");
}

void CheckGrey(const fs::path& artDir, const std::string& name, std::vector<std::string>& problems) {
    const fs::path p = artDir / (name + ".svg");
    if (!fs::exists(p)) return;
    SvgArt art(p.string());
    if (!art.Ok()) return;
    Pixels px;
    RenderInto(art, std::min(1.0, 128.0 / std::max(art.Width(), art.Height())), px);
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            int c[4];
            px.At(x, y, c);
            // Near-greys such as the outline colour pass; antialiased edges are skipped by the alpha test.
            if (c[3] > 128 &&
                (std::abs(c[0] - c[1]) > 16 || std::abs(c[1] - c[2]) > 16 || std::abs(c[0] - c[2]) > 16)) {
                char msg[200];
                std::snprintf(msg, sizeof msg,
                              "%s: is tinted at run time but has colour at pixel %d,%d (%d,%d,%d)",
                              name.c_str(), x, y, c[0], c[1], c[2]);
                problems.push_back(msg);
                return;
            }
        }
}

// Compares the pixels across the wrap-around edges with pixels one step apart inside the tile.
void CheckSeamless(const fs::path& artDir, const std::string& name, std::vector<std::string>& problems) {
    const fs::path p = artDir / (name + ".svg");
    if (!fs::exists(p)) return;
    SvgArt art(p.string());
    if (!art.Ok()) return;
    Pixels px;
    RenderInto(art, 1.0, px);
    auto diff = [&](int x0, int y0, int x1, int y1) {
        int a[4], b[4];
        px.At(x0, y0, a);
        px.At(x1, y1, b);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) + std::abs(a[3] - b[3]);
    };
    double seam = 0, inner = 0;
    for (int i = 0; i < px.h; ++i) {
        seam += diff(px.w - 1, i, 0, i);
        inner += diff(px.w / 2 - 1, i, px.w / 2, i);
    }
    for (int i = 0; i < px.w; ++i) {
        seam += diff(i, px.h - 1, i, 0);
        inner += diff(i, px.h / 2 - 1, i, px.h / 2);
    }
    const double n = 2.0 * (px.w + px.h);
    if (seam / n > 3.0 * (inner / n) + 4.0) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "%s: shows a seam when tiled (edge step %.1f, inner step %.1f)",
                      name.c_str(), seam / n, inner / n);
        problems.push_back(msg);
    }
}

}  // namespace

std::vector<std::string> ArtCheck::Run(const fs::path& artDir) {
    std::vector<std::string> problems;
    if (!fs::is_directory(artDir)) {
        problems.push_back(artDir.string() + ": no such folder");
        return problems;
    }
    for (const auto& r : kRequired) {
        const int n = r.count > 0 ? r.count : 1;
        for (int i = 0; i < n; ++i) {
            std::string name = r.name;
            if (r.count > 0) {
                char num[16];
                std::snprintf(num, sizeof num, "%0*d", r.digits, r.first + i);
                name += num;
            }
            if (!fs::exists(artDir / (name + ".svg"))) problems.push_back(name + ".svg: missing");
        }
    }
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(artDir, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".svg")
            CheckFile(e.path(), fs::relative(e.path(), artDir).string(), problems);
        else if (e.is_regular_file() && e.path().extension() != ".md")
            problems.push_back(fs::relative(e.path(), artDir).string() +
                               ": only SVG art and notes belong here");
    }
    for (const auto& g : kSameCanvas) {
        std::string first;
        double w = 0, h = 0;
        if (!fs::is_directory(artDir / g.folder)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(artDir / g.folder, ec))
            if (e.path().extension() == ".svg" && e.path().filename().string().rfind(g.prefix, 0) == 0)
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            SvgArt art(f.string());
            if (!art.Ok()) continue;
            if (first.empty()) {
                first = f.filename().string();
                w = art.Width();
                h = art.Height();
            } else if (art.Width() != w || art.Height() != h) {
                problems.push_back(fs::relative(f, artDir).string() + ": canvas differs from " + first +
                                   ", so the parts would not line up");
            }
        }
    }
    // The plain scarf and the shop's scarves are swapped on one renderer.
    {
        SvgArt plain((artDir / "world/player_scarf.svg").string());
        SvgArt shop((artDir / "world/scarves/scarf_01.svg").string());
        if (plain.Ok() && shop.Ok() && (plain.Width() != shop.Width() || plain.Height() != shop.Height()))
            problems.push_back("world/scarves: canvas differs from world/player_scarf.svg");
    }
    for (const char* t : kTinted)
        CheckGrey(artDir, t, problems);
    if (fs::is_directory(artDir / "ui/icons"))
        for (const auto& e : fs::directory_iterator(artDir / "ui/icons", ec))
            if (e.path().extension() == ".svg")
                CheckGrey(artDir, "ui/icons/" + e.path().stem().string(), problems);
    CheckSeamless(artDir, "world/water", problems);
    return problems;
}

}  // namespace floe::art
