#include "SceneMock.h"

#include "SvgArt.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace floe::art {
namespace fs = std::filesystem;

namespace {
constexpr int kWidth = 540, kHeight = 960;
constexpr double kPxPerUnit = 60.0;
constexpr double kUiScale = kWidth / 1080.0;  // UI art is drawn for a 1080 x 1920 canvas

// Suggested kind colours for the penguins' hair; the game reads the real ones from the enemy asset.
constexpr unsigned kKamikaze = 0xE5484D, kSoldier = 0x4CAF6A, kSlider = 0x9B6BDB;

class Painter {
  public:
    Painter(cairo_t* cr, fs::path dir) : _cr(cr), _dir(std::move(dir)) {}

    const SvgArt* Art(const std::string& name) {
        auto it = _cache.find(name);
        if (it == _cache.end()) {
            const fs::path p = _dir / (name + ".svg");
            std::unique_ptr<SvgArt> art;
            if (fs::exists(p))
                art = std::make_unique<SvgArt>(p.string());
            else
                std::fprintf(stderr, "scene mock: %s is missing\n", p.string().c_str());
            it = _cache.emplace(name, std::move(art)).first;
        }
        return it->second.get();
    }

    // World placement: x, y in units (y up), the camera at (camX, camY); facing in degrees, 0 = up.
    void World(const std::string& name, double x, double y, double facing = 0, unsigned tint = 0xFFFFFF,
               double alpha = 1, double scale = 1) {
        if (const SvgArt* a = Art(name)) {
            const double sx = kWidth / 2.0 + (x - camX) * kPxPerUnit;
            const double sy = kHeight / 2.0 - (y - camY) * kPxPerUnit;
            a->Draw(_cr, sx, sy, scale * kPxPerUnit / 100.0, -facing, tint, alpha);
            if (cairo_status(_cr) != CAIRO_STATUS_SUCCESS)
                std::fprintf(stderr, "scene mock: drawing %s failed: %s\n", name.c_str(),
                             cairo_status_to_string(cairo_status(_cr)));
        }
    }

    // UI placement in 1080 x 1920 canvas pixels (centre of the art).
    // Offset by uiX for screens side by side.
    void Ui(const std::string& name, double x, double y, double scale = 1, unsigned tint = 0xFFFFFF) {
        if (const SvgArt* a = Art(name))
            a->Draw(_cr, (x + uiX) * kUiScale, y * kUiScale, scale * kUiScale, 0, tint);
    }

    // A nine-sliced plate stretched to w x h canvas pixels, centred at x, y; l, t, r, b are its borders.
    void Sliced(const std::string& name, double x, double y, double w, double h, double l, double t, double r,
                double b) {
        const SvgArt* a = Art(name);
        if (!a) return;
        const double s = kUiScale, aw = a->Width(), ah = a->Height();
        const double xs[4] = {0, l, aw - r, aw}, ys[4] = {0, t, ah - b, ah};
        const double dx[4] = {0, l, w - r, w}, dy[4] = {0, t, h - b, h};
        cairo_surface_t* pic = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(aw)), static_cast<int>(std::ceil(ah)));
        cairo_t* pc = cairo_create(pic);
        a->Draw(pc, aw / 2, ah / 2, 1.0);
        cairo_destroy(pc);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Whole device pixels, so neighbouring slices meet without a seam; empty slices are skipped.
                const double x0 = std::round((x + uiX - w / 2 + dx[i]) * s),
                             x1 = std::round((x + uiX - w / 2 + dx[i + 1]) * s);
                const double y0 = std::round((y - h / 2 + dy[j]) * s),
                             y1 = std::round((y - h / 2 + dy[j + 1]) * s);
                if (x1 <= x0 || y1 <= y0 || xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                cairo_save(_cr);
                cairo_rectangle(_cr, x0, y0, x1 - x0, y1 - y0);
                cairo_clip(_cr);
                cairo_translate(_cr, x0, y0);
                cairo_scale(_cr, (x1 - x0) / (xs[i + 1] - xs[i]), (y1 - y0) / (ys[j + 1] - ys[j]));
                cairo_set_source_surface(_cr, pic, -xs[i], -ys[j]);
                cairo_pattern_set_extend(cairo_get_source(_cr), CAIRO_EXTEND_PAD);
                cairo_paint(_cr);
                cairo_restore(_cr);
            }
        cairo_surface_destroy(pic);
    }

    double uiX = 0;

    double camX = 0, camY = 0;

  private:
    cairo_t* _cr;
    fs::path _dir;
    std::map<std::string, std::unique_ptr<SvgArt>> _cache;
};

// The body parts of one character, bottom to top, all on one shared canvas.
void Player(Painter& p, double x, double y, double facing, const std::string& scarf, double armSwing = 0) {
    p.World("world/player_feet_step_a", x, y, facing);
    p.World("world/player_body", x, y, facing);
    p.World(scarf, x, y, facing);
    p.World("world/player_arm", x, y, facing + armSwing);
    p.World("world/player_head", x, y, facing);
}

void Penguin(Painter& p, double x, double y, double facing, unsigned hair, bool bigSnowball) {
    p.World("world/penguin_feet", x, y, facing);
    p.World("world/penguin_body_upright", x, y, facing);
    p.World("world/penguin_arm", x, y, facing);
    if (bigSnowball) {
        const double r = facing * M_PI / 180.0;
        p.World("world/big_snowball", x - std::sin(r) * 0.5, y + std::cos(r) * 0.5, facing);
    }
    p.World("world/penguin_head", x, y, facing);
    p.World("world/penguin_hair", x, y, facing, hair);
}

void FallenPenguin(Painter& p, double x, double y, double facing, unsigned hair) {
    p.World("world/penguin_feet", x, y, facing, 0xFFFFFF, 0.6, 0.7);
    // The game flips the fallen body vertically; a turn by 180 degrees of a mirror-symmetric body is the
    // same.
    p.World("world/penguin_body_fallen", x, y, facing + 180, 0xFFFFFF, 0.6, 0.7);
    p.World("world/penguin_hair_downed", x, y, facing, hair, 0.6, 0.7);
}
}  // namespace

bool SceneMock::Render(const fs::path& artDir, const fs::path& outPng) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0x1B / 255.0, 0x4F / 255.0, 0x7A / 255.0);
    cairo_paint(cr);
    Painter p(cr, artDir);
    p.camX = 2.5;
    p.camY = -5.5;

    for (int ty = -3; ty <= 3; ++ty)
        for (int tx = -2; tx <= 4; ++tx)
            p.World("world/water", tx * 5.12, ty * 5.12 - 5.0);
    p.World("world/floe", 0, 0);
    p.World("world/igloo", -1.0, 0.2);
    p.World("world/ice_crack_0", -1.8, -3.6);
    p.World("world/ice_crack_1", 1.9, -2.2);
    p.World("world/ice_crack_2", 5.0, -4.2);
    p.World("world/ice_crack_3", 1.0, -10.0);
    p.World("world/snowpile_5", 4.4, -0.8);
    p.World("world/snowpile_2", -0.6, -7.6);
    p.World("world/snowpile_0", 4.6, -7.8);
    p.World("world/fish", 3.1, -8.6, 20);
    p.World("world/heart", -0.2, -9.4);
    p.World("world/sparkle", 3.5, -8.2, 0, 0xFFFFFF, 0.9, 0.8);
    FallenPenguin(p, 0.2, -5.4, 30, kSoldier);
    Player(p, 2.2, -5.6, 25, "world/scarves/scarf_37", 40);
    p.World("world/snowball", 1.4, -3.7, 0);
    Penguin(p, 4.8, -2.4, 150, kKamikaze, true);
    Penguin(p, -0.8, -2.6, -140, kSoldier, false);
    Penguin(p, 6.2, -7.4, 110, kSlider, false);
    p.World("world/snowball", 5.2, -6.9, 0, 0xF08080);
    p.World("world/snowball", 5.0, -7.5, 0, 0xF08080);
    p.World("world/puff", 1.2, -3.3, 0, 0xFFFFFF, 0.8, 0.8);
    p.World("world/ice_shard", 2.0, -2.0, 40, 0xFFFFFF, 1, 1);
    p.World("world/snow_flake", -1.5, -9.0, 0, 0xFFFFFF, 0.9, 1);
    p.World("world/splash_1", 7.5, -11.0);

    // HUD (1080 x 1920 canvas)
    for (int i = 0; i < 3; ++i)
        p.Ui(i < 2 ? "ui/hud_heart" : "ui/hud_heart_empty", 90 + i * 100, 110);
    for (int i = 0; i < 5; ++i) {
        p.Ui("ui/hud_snowball_slot", 90 + i * 96, 220, 1, 0x6DBEE5);
        if (i < 3) p.Ui("ui/hud_snowball", 90 + i * 96, 220);
    }
    p.Ui("ui/button_round", 990, 110, 0.85);
    p.Ui("ui/icons/pause", 990, 104, 1.2);
    p.Ui("ui/hud_coin_badge", 820, 230);
    p.Ui("ui/joystick_base", 230, 1640);
    p.Ui("ui/joystick_knob", 270, 1600);
    p.Ui("ui/throw_button", 900, 1650);
    p.Ui("ui/slide_button", 720, 1760);
    p.Ui("ui/slide_cooldown", 720, 1760);

    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, outPng.string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool SceneMock::RenderMenus(const fs::path& artDir, const fs::path& outPng) {
    const int screens = 3;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth * screens, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0x1B / 255.0, 0x4F / 255.0, 0x7A / 255.0);
    cairo_paint(cr);
    Painter p(cr, artDir);
    for (int s = 0; s < screens; ++s) {
        p.uiX = s * 1080.0;
        for (int ty = 0; ty < 4; ++ty)
            for (int tx = 0; tx < 3; ++tx)
                p.Ui("world/water", 256 + tx * 512, 256 + ty * 512);
    }
    // Main menu: title, play, shop and options, the coin counter.
    p.uiX = 0;
    p.Ui("ui/game_title", 540, 470, 0.95);
    p.Sliced("ui/button_primary", 540, 1020, 620, 170, 56, 50, 56, 62);
    p.Ui("ui/icons/play", 540, 1012, 1.6);
    p.Sliced("ui/button_secondary", 360, 1240, 260, 150, 56, 50, 56, 62);
    p.Ui("ui/icons/shop", 360, 1232, 1.3, 0x6DBEE5);
    p.Sliced("ui/button_secondary", 720, 1240, 260, 150, 56, 50, 56, 62);
    p.Ui("ui/icons/options", 720, 1232, 1.3, 0x6DBEE5);
    p.Ui("ui/button_round", 120, 120, 0.8);
    p.Ui("ui/icons/credits", 120, 114, 1.1);
    p.Sliced("ui/hud_coin_badge", 860, 120, 340, 96, 96, 48, 48, 48);
    p.Ui("ui/logo", 540, 1800, 0.4);
    // Options dialog.
    p.uiX = 1080;
    p.Sliced("ui/panel", 540, 900, 900, 1100, 64, 64, 64, 76);
    p.Sliced("ui/button_danger", 540, 1250, 420, 130, 56, 50, 56, 62);
    const char* rows[] = {"music", "speaker", "vibration", "tutorial"};
    for (int i = 0; i < 4; ++i) {
        const double y = 520 + i * 170;
        p.Ui("ui/button_round", 260, y, 0.8);
        p.Ui(std::string("ui/icons/") + rows[i], 260, y - 6, 1.1);
        if (i < 2) {
            p.Sliced("ui/slider_track", 620, y, 480, 48, 26, 24, 26, 24);
            p.Sliced("ui/slider_fill", 530, y, 300, 48, 26, 24, 26, 24);
            p.Ui("ui/slider_handle", 670, y);
        } else {
            p.Ui(i == 2 ? "ui/toggle_on" : "ui/toggle_off", 620, y);
        }
    }
    p.Ui("ui/button_round", 360, 1550, 0.9);
    p.Ui("ui/icons/music_off", 360, 1544, 1.2);
    p.Ui("ui/button_round", 540, 1550, 0.9);
    p.Ui("ui/icons/tutorial_off", 540, 1544, 1.2);
    p.Ui("ui/button_round", 720, 1550, 0.9);
    p.Ui("ui/icons/close", 720, 1544, 1.2);
    // Shop: a card with the scarf, the price badge, page arrows and dots.
    p.uiX = 2160;
    p.Ui("ui/shop_card", 540, 860, 2.4);
    p.Ui("world/scarves/card_44", 540, 760, 1.5);
    p.Sliced("ui/price_badge", 540, 1150, 300, 88, 88, 44, 44, 44);
    p.Ui("ui/button_round", 140, 860, 0.9);
    p.Ui("ui/icons/chevron_left", 140, 854, 1.2);
    p.Ui("ui/button_round", 940, 860, 0.9);
    p.Ui("ui/icons/chevron_right", 940, 854, 1.2);
    for (int i = 0; i < 5; ++i)
        p.Ui(i == 2 ? "ui/dot_selected" : "ui/dot", 380 + i * 80, 1400, 1.2);
    p.Ui("ui/banner_house", 540, 1840, 3.0);

    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, outPng.string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace floe::art
