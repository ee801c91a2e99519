/*
 * Sprites are shared through one process-wide table: Load builds a key from the resolved path, the
 * def and the art source's generation, then returns the matching entry or constructs and stores a
 * new one. The constructor settles the sizes at once, from the baked art when that is in use,
 * otherwise by opening the SVG and keeping just its size. The parsed document is opened again by
 * the first document() call and then held. A failure still leaves a usable sprite.
 */
#include "engine/render/Sprite.h"

#include <atomic>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/BakedArt.h"
#include "engine/render/SpriteArt.h"
#include "engine/render/SvgDocument.h"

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

// Optional parts are appended when set, with '/' marking where the region ends and the world size
// begins. The default def gives "<path>|100.000000|0.500000|0.500000/".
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
    // After a change of source the suffix goes from, say, #0 to #1, so older entries stop matching
    // but stay in the table until ReleaseUnused drops them.
    std::string key = Key(resolved, def) + '#' + std::to_string(SpriteArt::generation());
    auto& lib = Library();
    if (auto it = lib.find(key); it != lib.end()) return it->second;
    SpritePtr sprite(new Sprite(resolved, def, SpriteArt::baked()));
    lib.emplace(std::move(key), sprite);
    return sprite;
}

void Sprite::ReleaseUnused() {
    auto& lib = Library();
    // A count of 1 means the table holds the last reference. erase returns the next entry, so the
    // loop does not step from a removed one.
    for (auto it = lib.begin(); it != lib.end();)
        it = it->second.use_count() == 1 ? lib.erase(it) : std::next(it);
}

Sprite::Sprite(std::string path, const Def& def, std::shared_ptr<const BakedArt> baked)
    : _path(std::move(path)), _def(def), _baked(std::move(baked)) {
    static std::atomic<uint64_t> nextId{1};
    _id = nextId++;
    if (_def.pixelsPerUnit <= 0) _def.pixelsPerUnit = 100;

    std::string why;
    if (_baked) {
        ReadBakedSize();
    } else if (std::unique_ptr<SvgDocument> document = SvgDocument::Open(_path, &why)) {
        _readable = true;
        // The document is destroyed at the end of this if chain; the size is what remains of it.
        _documentSize = document->size();
    } else {
        ReportOnce(_path, why);
    }

    _region = _def.region.value_or(Rect{0, 0, _documentSize.x, _documentSize.y});
    // An empty or negative region falls back to the whole drawing, which is 1x1 when nothing could
    // be read.
    if (_region.width <= 0 || _region.height <= 0) _region = {0, 0, _documentSize.x, _documentSize.y};
    if (_def.worldSize) {
        _worldSize = *_def.worldSize;
    } else if (_readable) {
        // A 250 x 100 region at 100 pixels per unit becomes 2.5 x 1 units.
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

const SvgDocument* Sprite::document() const {
    // Null comes back for an unreadable or baked sprite. A failed open further down leaves
    // _document empty, so the next call tries again.
    if (_document || !_readable || _baked) return _document.get();
    std::string why;
    _document = SvgDocument::Open(_path, &why);
    if (!_document) ReportOnce(_path, why);
    return _document.get();
}

// Defined here because the header just forward-declares SvgDocument, and unique_ptr needs the full
// type to delete it.
Sprite::~Sprite() = default;

}  // namespace engine
