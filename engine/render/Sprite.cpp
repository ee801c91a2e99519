#include "engine/render/Sprite.h"

#include <librsvg/rsvg.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/BakedArt.h"
#include "engine/render/SpriteArt.h"

namespace engine {

namespace {

std::map<std::string, SpritePtr>& Library() {
    static std::map<std::string, SpritePtr> library;
    return library;
}

std::string Resolve(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return Application::assetsPath() + "/art/" + path;
}

std::string Key(const std::string& resolved, const Sprite::Def& d) {
    std::string k = resolved;
    auto add = [&k](float v) { k += '|' + std::to_string(v); };
    add(d.pixelsPerUnit);
    add(d.pivot.x), add(d.pivot.y);
    if (d.region) add(d.region->x), add(d.region->y), add(d.region->width), add(d.region->height);
    k += '/';
    if (d.worldSize) add(d.worldSize->x), add(d.worldSize->y);
    return k;
}

// The path of each unreadable file is reported once per run, however often it is asked for.
void ReportOnce(const std::string& path, const std::string& why) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) Log::Error("Sprite '" + path + "' could not be loaded: " + why);
}

}  // namespace

SpritePtr Sprite::Load(const std::string& path) {
    return Load(path, Def{});
}

SpritePtr Sprite::Load(const std::string& path, const Def& def) {
    std::string resolved = Resolve(path);
    std::string key = Key(resolved, def) + '#' + std::to_string(SpriteArt::generation());
    auto& lib = Library();
    if (auto it = lib.find(key); it != lib.end()) return it->second;
    SpritePtr sprite(new Sprite(resolved, def, SpriteArt::baked()));
    lib.emplace(std::move(key), sprite);
    return sprite;
}

void Sprite::ReleaseUnused() {
    auto& lib = Library();
    for (auto it = lib.begin(); it != lib.end();)
        it = it->second.use_count() == 1 ? lib.erase(it) : std::next(it);
}

Sprite::Sprite(std::string path, const Def& def, std::shared_ptr<const BakedArt> baked)
    : _path(std::move(path)), _def(def), _baked(std::move(baked)) {
    static std::atomic<uint64_t> nextId{1};
    _id = nextId++;
    if (_def.pixelsPerUnit <= 0) _def.pixelsPerUnit = 100;

    std::error_code ec;
    if (_baked) {
        ReadBakedSize();
    } else if (!std::filesystem::is_regular_file(_path, ec)) {
        ReportOnce(_path, "no such file");
    } else {
        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(_path.c_str(), &error);
        if (!handle) {
            ReportOnce(_path, error ? error->message : "unreadable SVG");
        } else {
            double w = 0, h = 0;
            if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
                // Only a viewBox: its size is the drawing's size in pixels.
                gboolean hasW, hasH, hasViewBox;
                RsvgLength lw, lh;
                RsvgRectangle viewBox;
                rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
                if (hasViewBox) w = viewBox.width, h = viewBox.height;
            }
            if (w > 0 && h > 0) {
                _readable = true;
                _documentSize = {static_cast<float>(w), static_cast<float>(h)};
            } else {
                ReportOnce(_path, "the drawing has no size");
            }
            g_object_unref(handle);
        }
        if (error) g_error_free(error);
    }

    _region = _def.region.value_or(Rect{0, 0, _documentSize.x, _documentSize.y});
    if (_region.width <= 0 || _region.height <= 0) _region = {0, 0, _documentSize.x, _documentSize.y};
    if (_def.worldSize) {
        _worldSize = *_def.worldSize;
    } else if (_readable) {
        _worldSize = Vector2{_region.width, _region.height} / _def.pixelsPerUnit;
    } else {
        _worldSize = {1, 1};  // the placeholder is one unit square
    }
}

void Sprite::ReadBakedSize() {
    // The baked art names its files as they lie under the art folder.
    const std::string artFolder = Application::assetsPath() + "/art/";
    if (_path.compare(0, artFolder.size(), artFolder) != 0) {
        ReportOnce(_path, "only the art folder's files are baked");
        return;
    }
    _bakedName = _path.substr(artFolder.size());
    if (const BakedArt::Entry* entry = _baked->Find(_bakedName)) {
        _readable = true;
        _documentSize = entry->documentSize;
    } else {
        ReportOnce(_path, "it is not in the baked art (" + _baked->folder() + "/manifest.json)");
    }
}

void* Sprite::document() const {
    if (_document || !_readable || _baked) return _document;
    GError* error = nullptr;
    _document = rsvg_handle_new_from_file(_path.c_str(), &error);
    if (!_document) ReportOnce(_path, error ? error->message : "unreadable SVG");
    if (error) g_error_free(error);
    return _document;
}

Sprite::~Sprite() {
    if (_document) g_object_unref(static_cast<RsvgHandle*>(_document));
}

}  // namespace engine
