#include "engine/render/BakedArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

namespace engine {

namespace {

constexpr int kManifestFormat = 1;
// Levels are made at sizes rounded up to whole pixels; a level this close to the asked-for fineness
// is the one the picture was baked for.
constexpr float kSizeSlack = 0.01f;
// Bytes of decoded levels kept for the next rasters (a 1080 x 1920 level is about 8 MB).
constexpr size_t kRecentBudget = 24u << 20;

// A picture's file must stay inside the baked folder: no absolute path, no way up.
bool SafeRelativePath(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos) return false;
    std::istringstream parts(file);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

size_t SurfaceBytes(const SDL_Surface& surface) {
    return static_cast<size_t>(surface.pitch) * surface.h;
}

bool IsWhole(const BakedArt::Entry& entry, const Rect& region) {
    return region.x == 0 && region.y == 0 && region.width == entry.documentSize.x &&
           region.height == entry.documentSize.y;
}

bool FineEnough(const BakedArt::Entry& entry, const BakedArt::Level& level, const Rect& region, int width,
                int height) {
    return level.width + kSizeSlack >= entry.documentSize.x * width / region.width &&
           level.height + kSizeSlack >= entry.documentSize.y * height / region.height;
}

}  // namespace

std::shared_ptr<const BakedArt> BakedArt::Open(const std::string& folder, std::string* why) {
    const std::string path = folder + "/manifest.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "no baked art manifest at '" + path + "'";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(folder, text.str(), why);
}

std::shared_ptr<const BakedArt> BakedArt::Parse(const std::string& folder, const std::string& manifest,
                                                std::string* why) {
    auto fail = [why](const std::string& message) {
        if (why) *why = "manifest.json: " + message;
        return nullptr;
    };
    nlohmann::json doc = nlohmann::json::parse(manifest, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    if (!doc.contains("format") || doc["format"] != kManifestFormat)
        return fail("'format' must be " + std::to_string(kManifestFormat));
    if (!doc.contains("sprites") || !doc["sprites"].is_object()) return fail("'sprites' must be an object");

    std::shared_ptr<BakedArt> art(new BakedArt());
    art->_folder = folder;
    for (const auto& [name, item] : doc["sprites"].items()) {
        const std::string key = "sprites." + name;
        if (!item.is_object()) return fail("'" + key + "' must be an object");
        const nlohmann::json& size = item.contains("size") ? item["size"] : nlohmann::json();
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
            !(size[0].get<double>() > 0) || !(size[1].get<double>() > 0))
            return fail("'" + key + ".size' must be two sizes above 0");
        Entry entry;
        entry.documentSize = {size[0].get<float>(), size[1].get<float>()};
        const nlohmann::json& levels = item.contains("levels") ? item["levels"] : nlohmann::json();
        if (!levels.is_array() || levels.empty())
            return fail("'" + key + ".levels' must be a list of levels");
        for (size_t i = 0; i < levels.size(); ++i) {
            const nlohmann::json& l = levels[i];
            const std::string at = "'" + key + ".levels[" + std::to_string(i) + "]'";
            if (!l.is_object() || !l.contains("width") || !l.contains("height") || !l.contains("file") ||
                !l["width"].is_number_integer() || !l["height"].is_number_integer() || !l["file"].is_string())
                return fail(at + " must have a whole 'width' and 'height' and a 'file'");
            Level level{l["width"].get<int>(), l["height"].get<int>(), l["file"].get<std::string>()};
            if (level.width <= 0 || level.height <= 0) return fail(at + " has no pixels");
            if (!SafeRelativePath(level.file)) return fail(at + ": the file must lie inside the folder");
            entry.levels.push_back(std::move(level));
        }
        std::sort(entry.levels.begin(), entry.levels.end(),
                  [](const Level& a, const Level& b) { return a.width < b.width; });
        art->_entries.emplace(name, std::move(entry));
    }
    return art;
}

const BakedArt::Entry* BakedArt::Find(const std::string& artPath) const {
    auto it = _entries.find(artPath);
    return it == _entries.end() ? nullptr : &it->second;
}

BakedArt::Pixels BakedArt::ReadLevel(const Level& level) const {
    const std::string path = _folder + "/" + level.file;
    if (_broken.count(path)) return nullptr;
    if (auto ready = _prepared.find(path); ready != _prepared.end()) {
        // Made ahead for another size: its pixels are the level's, in the surface's channel order.
        SDL_Surface* surface = ready->second;
        auto rgba =
            std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(surface->w) * surface->h * 4);
        unsigned char* out = rgba->data();
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x, out += 4) {
                out[0] = static_cast<unsigned char>(row[x] >> 16);
                out[1] = static_cast<unsigned char>(row[x] >> 8);
                out[2] = static_cast<unsigned char>(row[x]);
                out[3] = static_cast<unsigned char>(row[x] >> 24);
            }
        }
        if (SurfaceBytes(*surface) > kRecentBudget) {
            _prepared.erase(ready);
            _warmBytes -= SurfaceBytes(*surface);
            SDL_FreeSurface(surface);
        }
        Pixels pixels = std::move(rgba);
        Remember(path, pixels);
        return pixels;
    }
    for (auto it = _recent.begin(); it != _recent.end(); ++it)
        if (it->first == path) {
            _recent.splice(_recent.begin(), _recent, it);
            return it->second;
        }
    Pixels rgba = Decode(path, level);
    if (rgba) Remember(path, rgba);
    return rgba;
}

BakedArt::Pixels BakedArt::Decode(const std::string& path, const Level& level) const {
    ++_decodes[path];
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    std::string problem;
    if (!pixels)
        problem = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    else if (w != level.width || h != level.height)
        problem = "it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, the manifest says " +
                  std::to_string(level.width) + " x " + std::to_string(level.height);
    if (!problem.empty()) {
        if (pixels) stbi_image_free(pixels);
        _broken.insert(path);
        Log::Error("Baked art '" + path + "' could not be read: " + problem);
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    auto rgba = std::make_shared<const std::vector<unsigned char>>(pixels, pixels + bytes);
    stbi_image_free(pixels);
    return rgba;
}

void BakedArt::Remember(const std::string& path, const Pixels& rgba) const {
    const size_t bytes = rgba->size();
    if (bytes > kRecentBudget) return;
    _recent.emplace_front(path, rgba);
    _recentBytes += bytes;
    while (_recentBytes > kRecentBudget) {
        _recentBytes -= _recent.back().second->size();
        _recent.pop_back();
    }
}

std::vector<const BakedArt::Level*> BakedArt::LevelOrder(const Entry& entry, const Rect& region, int width,
                                                         int height) {
    // Best first: the finer levels from the least fine up, then the coarser ones from the finest down.
    std::vector<const Level*> order;
    for (const Level& level : entry.levels)
        if (FineEnough(entry, level, region, width, height)) order.push_back(&level);
    for (auto it = entry.levels.rbegin(); it != entry.levels.rend(); ++it)
        if (!FineEnough(entry, *it, region, width, height)) order.push_back(&*it);
    return order;
}

bool BakedArt::Warm(const std::string& artPath, int width, int height) const {
    const Entry* entry = Find(artPath);
    if (!entry || width <= 0 || height <= 0) return false;
    const Rect whole{0, 0, entry->documentSize.x, entry->documentSize.y};
    for (const Level* level : LevelOrder(*entry, whole, width, height)) {
        const std::string path = _folder + "/" + level->file;
        if (_broken.count(path)) continue;
        if (_prepared.count(path)) return true;
        // Held as the level's own picture, not at the size asked for: a raster of that size takes it
        // as it is, any other reads its pixels back without decoding them again.
        Pixels rgba;
        for (const auto& [file, pixels] : _recent)
            if (file == path) rgba = pixels;
        if (!rgba) rgba = Decode(path, *level);
        if (!rgba) continue;
        std::string why;
        SDL_Surface* surface = MakeSurface(*entry, *level, *rgba, whole, level->width, level->height, &why);
        if (!surface) return false;
        _warmBytes += SurfaceBytes(*surface);
        _prepared.emplace(path, surface);
        return true;
    }
    return false;
}

void BakedArt::ReleaseWarm() const {
    for (auto& [name, surface] : _prepared)
        SDL_FreeSurface(surface);
    _prepared.clear();
    _warmBytes = 0;
}

BakedArt::~BakedArt() {
    ReleaseWarm();
}

int BakedArt::TimesDecoded(const std::string& artPath) const {
    const Entry* entry = Find(artPath);
    if (!entry) return 0;
    int times = 0;
    for (const Level& level : entry->levels)
        if (auto it = _decodes.find(_folder + "/" + level.file); it != _decodes.end()) times += it->second;
    return times;
}

SDL_Surface* BakedArt::MakeSurface(const Entry& entry, const Level& level,
                                   const std::vector<unsigned char>& pixels, const Rect& region, int width,
                                   int height, std::string* why) {
    const std::vector<unsigned char>* rgba = &pixels;
    const Vector2 doc = entry.documentSize;
    // The level of exactly the asked-for size is converted as it stands, without a copy.
    const std::vector<unsigned char>* source = rgba;
    std::vector<unsigned char> out;
    if (!IsWhole(entry, region) || level.width != width || level.height != height) {
        source = &out;
        // What lies outside the drawing stays clear, as cairo leaves it.
        out.assign(static_cast<size_t>(width) * height * 4, 0);
        const float x0 = std::max(region.x, 0.0f), y0 = std::max(region.y, 0.0f);
        const float x1 = std::min(region.x + region.width, doc.x);
        const float y1 = std::min(region.y + region.height, doc.y);
        auto column = [&](float x) {
            return static_cast<int>(std::lround((x - region.x) / region.width * width));
        };
        auto row = [&](float y) {
            return static_cast<int>(std::lround((y - region.y) / region.height * height));
        };
        const int ox0 = column(x0), ox1 = column(x1), oy0 = row(y0), oy1 = row(y1);
        if (x1 > x0 && y1 > y0 && ox1 > ox0 && oy1 > oy0) {
            // Shrinking averages each pixel's area, as cairo's anti-aliasing covers edges when it
            // draws the drawing smaller. Straight alpha: stb weighs colours by their alpha, so clear
            // pixels do not darken edges; the values are resampled as stored, as cairo blends them.
            const bool shrinking = level.width / doc.x >= width / region.width;
            const stbir_filter filter = shrinking ? STBIR_FILTER_BOX : STBIR_FILTER_DEFAULT;
            const int ok = stbir_resize_region(
                rgba->data(), level.width, level.height, level.width * 4,
                out.data() + (static_cast<size_t>(oy0) * width + ox0) * 4, ox1 - ox0, oy1 - oy0, width * 4,
                STBIR_TYPE_UINT8, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, filter, filter,
                STBIR_COLORSPACE_LINEAR, nullptr, x0 / doc.x, y0 / doc.y, x1 / doc.x, y1 / doc.y);
            if (!ok) {
                if (why) *why = "the picture could not be scaled";
                return nullptr;
            }
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = source->data() + static_cast<size_t>(y) * width * 4;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < width; ++x, in += 4)
            row[x] = (uint32_t{in[3]} << 24) | (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
    }
    return surface;
}

SDL_Surface* BakedArt::Render(const std::string& artPath, const Rect& region, int width, int height,
                              std::string* why) const {
    const Entry* entry = Find(artPath);
    if (!entry) {
        if (why) *why = "not in the baked art";
        return nullptr;
    }
    if (width <= 0 || height <= 0 || !(region.width > 0) || !(region.height > 0)) {
        if (why) *why = "nothing to draw";
        return nullptr;
    }
    for (const Level* level : LevelOrder(*entry, region, width, height)) {
        // A level made ahead is the very picture asked for when the whole drawing is wanted at its size.
        if (IsWhole(*entry, region) && level->width == width && level->height == height)
            if (auto ready = _prepared.find(_folder + "/" + level->file); ready != _prepared.end()) {
                ++_takenAsMade;
                // A picture within the recent budget stays for the frame's other rasters of it; the
                // largest are handed over, as a copy of them would cost what was saved.
                if (SurfaceBytes(*ready->second) <= kRecentBudget) return SDL_DuplicateSurface(ready->second);
                SDL_Surface* surface = ready->second;
                _prepared.erase(ready);
                _warmBytes -= SurfaceBytes(*surface);
                return surface;
            }
        const Pixels rgba = ReadLevel(*level);
        if (!rgba) continue;
        return MakeSurface(*entry, *level, *rgba, region, width, height, why);
    }
    if (why) *why = "none of its baked pictures can be read";
    return nullptr;
}

}  // namespace engine
