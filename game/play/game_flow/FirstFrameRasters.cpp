/*
 * Remembers which sprite rasters the game scene's first frame drew and makes them ahead of that
 * frame on a later run. Begin reads the list kept for the current view size, and each DrawOverlay
 * makes as many as its budget allows while asking again for those already made. SceneBuilt ends
 * this and starts the noting of drawn sprites through the device's observer. FirstFrameDrawn
 * writes the notes back and closes the object for good, so the calls belong in that order.
 */
#include "game/play/game_flow/FirstFrameRasters.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Screen.h"
#include "engine/render/BakedArt.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteArt.h"

namespace floe {

namespace {

constexpr int kFileFormat = 1;

// A name the file gives must be a drawing of the game's own art folder, never a way out of it.
bool SafeArtName(const std::string& art) {
    if (art.empty() || art.front() == '/' || art.find('\\') != std::string::npos) return false;
    // Five characters are the least that leave a name before ".svg".
    if (art.size() < 5 || art.compare(art.size() - 4, 4, ".svg") != 0) return false;
    size_t start = 0;
    // Checks the path part by part: "ui/card.svg" gives "ui", then "card.svg", where the min turns
    // "not found" into the text's end. "a/../b.svg" is refused at its second part, and "a//b.svg"
    // at the empty one.
    while (start <= art.size()) {
        const size_t end = std::min(art.find('/', start), art.size());
        const std::string part = art.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ArtExists(const std::string& art) {
    // When baked art is in use it alone decides; the art folder on disk is not looked at.
    if (const std::shared_ptr<const engine::BakedArt> baked = engine::SpriteArt::baked())
        return baked->Find(art) != nullptr;
    return engine::FileIO::Exists(engine::Application::assetsPath() + "/art/" + art);
}

// The drawing's name relative to the art folder; empty for a sprite from elsewhere.
std::string ArtName(const engine::Sprite& sprite) {
    if (sprite.baked()) return sprite.bakedName();
    const std::string folder = engine::Application::assetsPath() + "/art/";
    const std::string& path = sprite.path();
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
        return path.substr(folder.size());
    return {};
}

// The type test comes first because get<double> throws on a value that is not a number.
bool FinitePositive(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() > 0;
}

bool Numbers(const nlohmann::json& v, size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (const auto& n : v)
        if (!n.is_number() || !std::isfinite(n.get<double>())) return false;
    return true;
}

// Makes two sprite definitions comparable. A missing region or world size is filled with zeros,
// and the has_value flags keep it distinct from one that really is all zeros.
auto Tie(const engine::Sprite::Def& d) {
    const engine::Rect r = d.region.value_or(engine::Rect{});
    const engine::Vector2 w = d.worldSize.value_or(engine::Vector2{});
    return std::make_tuple(d.pixelsPerUnit, d.pivot.x, d.pivot.y, d.region.has_value(), r.x, r.y, r.width,
                           r.height, d.worldSize.has_value(), w.x, w.y);
}

}  // namespace

// The notes live in a shared block of their own because the device's observer may outlast this
// object: it holds only a weak pointer and does nothing once the block is gone.
struct FirstFrameRasters::Noted {
    bool on = false;
    std::vector<Raster> drawn;
    std::set<std::tuple<uint64_t, int, int>> seen;  // sprite and raster size
};

FirstFrameRasters::FirstFrameRasters(Def def) : _def(std::move(def)), _noted(std::make_shared<Noted>()) {}

FirstFrameRasters::~FirstFrameRasters() = default;

std::string FirstFrameRasters::FilePath() const {
    return engine::Application::persistentDataPath() + "/" + _def.fileName;
}

std::string FirstFrameRasters::ViewKey() const {
    return std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height());
}

bool FirstFrameRasters::Begin() {
    // A repeated call does not register or read again; it only tells whether rasters are still to
    // be made.
    if (_begun) return !Done();
    _begun = true;
    engine::OverlayDrawer::Register(this);
    _viewKey = ViewKey();
    _wanted = Read(_viewKey);
    return !_wanted.empty();
}

bool FirstFrameRasters::Done() const {
    return _stopped || _next >= _wanted.size();
}

void FirstFrameRasters::Stop() {
    _stopped = true;
}

// Has to come before the first frame is drawn: sprites drawn while the notes are off are not
// recorded, and with no notes FirstFrameDrawn leaves the file as it was.
void FirstFrameRasters::SceneBuilt() {
    if (_finished) return;
    _stopped = true;
    _noted->on = true;
}

void FirstFrameRasters::FirstFrameDrawn() {
    if (_finished) return;
    _finished = true;
    _stopped = true;
    engine::OverlayDrawer::Unregister(this);
    if (_device) _device->SetSpriteObserver({});
    _held.clear();
    // Worked out before the notes are switched off, since it depends on that flag.
    const bool drawn = _noted->on && !_noted->drawn.empty();
    _noted->on = false;
    if (drawn) Write(WithSizesSeenBefore(_noted->drawn));
    _noted->drawn.clear();
    _noted->seen.clear();
}

void FirstFrameRasters::DrawOverlay(engine::RenderDevice& device) {
    if (_finished) return;
    // The device is first known here, so the observer is set on the first overlay drawn. It stays
    // idle until SceneBuilt turns the notes on.
    if (!_device) {
        _device = &device;
        std::weak_ptr<Noted> noted = _noted;
        device.SetSpriteObserver([noted](const engine::Sprite& sprite, float scale) {
            const std::shared_ptr<Noted> n = noted.lock();
            if (!n || !n->on) return;
            const auto [w, h] = engine::RenderDevice::RasterSize(sprite.region(), scale);
            // A sprite drawn many times is noted once per raster size; scales that come to the
            // same width and height count as one.
            if (!n->seen.emplace(sprite.id(), w, h).second) return;
            std::string art = ArtName(sprite);
            // A sprite from outside the art folder has no name that Read would accept, so it is
            // not noted.
            if (!art.empty()) n->drawn.push_back({std::move(art), sprite.def(), scale});
        });
    }
    // The first frame's own drawing marks what it uses; this frame is not the loader's.
    if (_noted->on) return;
    // Too late to start more, but the rasters already made are still asked for below until the
    // scene is built.
    if (engine::Time::timeSinceLevelLoad() >= _def.lastStartSeconds) _stopped = true;
    // The view changed size (a window resized, the browser's render scale stepped): the first frame
    // asks for the sizes drawn at this view, if one was drawn at it before.
    if (!_stopped && ViewKey() != _viewKey) {
        // The list, the position in it, the half-done decode and the held sprites all belong to
        // the old view, so they are replaced together.
        _viewKey = ViewKey();
        _wanted = Read(_viewKey);
        _next = 0;
        _decoded = false;
        _held.clear();
    }
    // Rasters not drawn in a frame may be let go at its end: those made ahead are marked used.
    for (const Held& held : _held)
        Ask(device, *held.sprite, held.scale);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The budget is tested before each raster, so the last one begun may run past it.
    while (!Done() && Clock::now() - start < _def.budgetPerFrame) {
        const Raster& r = _wanted[_next];
        engine::SpritePtr sprite = engine::Sprite::Load(r.art, r.def);
        const engine::BakedArt* baked = sprite->baked();
        const engine::Rect region = sprite->region();
        // Only a sprite that shows the entire document is decoded ahead; one cut from a region
        // goes straight to its texture.
        const bool whole = region.x == 0 && region.y == 0 && region.width == sprite->documentSize().x &&
                           region.height == sprite->documentSize().y;
        if (baked && whole && !_decoded) {
            // A large picture's decode and its texture's upload each take a frame of their own.
            const auto [w, h] = engine::RenderDevice::RasterSize(region, r.scale);
            _decoded = true;
            // The position has not moved yet, so the next turn meets the same entry with _decoded
            // set, skips this branch and makes the texture. If Warm gives false, the texture is
            // asked for at once.
            if (baked->Warm(sprite->bakedName(), w, h)) continue;
        }
        _decoded = false;
        // Moves on before the checks below, so an entry that fails to load or gets no texture is
        // dropped and not tried again.
        ++_next;
        if (!sprite->loaded()) continue;
        if (Ask(device, *sprite, r.scale)) {
            _held.push_back({std::move(sprite), r.scale});
            ++_made;
        }
    }
    // The textures are made by now, so the decoded pictures can go. ReleaseWarm names no picture
    // and lets go of them all, so it is not called when nothing was made here.
    if (Done() && !_held.empty())
        if (const std::shared_ptr<const engine::BakedArt> baked = engine::SpriteArt::baked())
            baked->ReleaseWarm();
}

// The texture's size is the region's size times the scale: a 200x100 region at 1.5 asks for
// 300x150. False means there was no texture, and the caller then does not hold the sprite.
bool FirstFrameRasters::Ask(engine::RenderDevice& device, const engine::Sprite& sprite, float scale) {
    const engine::Rect region = sprite.region();
    return device.SpriteTexture(sprite, region.width * scale, region.height * scale) != nullptr;
}

// Gives the rasters kept for one view, in the file's order. A missing, unreadable, damaged or
// foreign file gives an empty list, so the first frame then simply makes its own rasters.
std::vector<FirstFrameRasters::Raster> FirstFrameRasters::Read(const std::string& viewKey) const {
    const std::string path = FilePath();
    if (!engine::FileIO::Exists(path)) return {};
    std::string error;
    std::optional<std::string> text = engine::FileIO::ReadText(path, &error);
    if (!text) {
        engine::Log::Warning("First frame rasters: " + path + " could not be read (" + error + "); ignored");
        return {};
    }
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("format") || doc["format"] != kFileFormat ||
        !doc.contains("views") || !doc["views"].is_array()) {
        engine::Log::Warning("First frame rasters: " + path + " is damaged; ignored");
        return {};
    }
    if (!doc.contains("version") || doc["version"] != engine::Application::version()) {
        // Another version lays its first frame out its own way.
        engine::Log::Info("First frame rasters: " + path + " is another version's; not used");
        return {};
    }
    std::vector<Raster> rasters;
    size_t skipped = 0;
    for (const nlohmann::json& view : doc["views"]) {
        if (!view.is_object() || !view.contains("view") || view["view"] != viewKey) continue;
        if (!view.contains("rasters") || !view["rasters"].is_array()) {
            engine::Log::Warning("First frame rasters: " + path + " is damaged; ignored");
            return {};
        }
        for (const nlohmann::json& item : view["rasters"]) {
            // Only accepted entries count towards the limit; skipped ones take no place.
            if (rasters.size() >= _def.rastersPerView) break;
            // The order of the tests matters: each key is looked for before it is read, as reading
            // a missing key of a constant JSON object is undefined.
            const bool ok = item.is_object() && item.contains("art") && item["art"].is_string() &&
                            SafeArtName(item["art"].get<std::string>()) && item.contains("scale") &&
                            FinitePositive(item["scale"]) && item.contains("pixelsPerUnit") &&
                            FinitePositive(item["pixelsPerUnit"]) && item.contains("pivot") &&
                            Numbers(item["pivot"], 2) &&
                            (!item.contains("region") || Numbers(item["region"], 4)) &&
                            (!item.contains("worldSize") || Numbers(item["worldSize"], 2));
            if (!ok || !ArtExists(item["art"].get<std::string>())) {
                ++skipped;
                continue;
            }
            Raster r;
            r.art = item["art"].get<std::string>();
            r.scale = item["scale"].get<float>();
            r.def.pixelsPerUnit = item["pixelsPerUnit"].get<float>();
            r.def.pivot = {item["pivot"][0].get<float>(), item["pivot"][1].get<float>()};
            if (item.contains("region")) {
                const nlohmann::json& g = item["region"];
                r.def.region =
                    engine::Rect{g[0].get<float>(), g[1].get<float>(), g[2].get<float>(), g[3].get<float>()};
            }
            if (item.contains("worldSize"))
                r.def.worldSize =
                    engine::Vector2{item["worldSize"][0].get<float>(), item["worldSize"][1].get<float>()};
            rasters.push_back(std::move(r));
        }
        break;
    }
    if (skipped > 0)
        engine::Log::Warning("First frame rasters: " + std::to_string(skipped) + " entries of " + path +
                             " name no drawing of the game; left out");
    return rasters;
}

std::vector<FirstFrameRasters::Raster> FirstFrameRasters::WithSizesSeenBefore(
    std::vector<Raster> drawn) const {
    // The earlier list holds sizes for the view it was read for; at another view size they would
    // be of no use.
    if (_viewKey != ViewKey()) return drawn;
    auto sizeOf = [](const Raster& r) {
        const engine::SpritePtr sprite = engine::Sprite::Load(r.art, r.def);
        return engine::RenderDevice::RasterSize(sprite->region(), r.scale);
    };
    // If the frame drew a sprite at scale 1.2 and the list has it at 1.0, sizes is 1 and seen is
    // false, so the 1.0 entry is added. Added entries count for those that follow: with a limit of
    // 3, a sprite drawn at two sizes takes in one earlier size and no more.
    for (const Raster& before : _wanted) {
        size_t sizes = 0;
        bool seen = false;
        const auto size = sizeOf(before);
        for (const Raster& r : drawn)
            if (r.art == before.art && Tie(r.def) == Tie(before.def)) {
                ++sizes;
                seen = seen || sizeOf(r) == size;
            }
        // A sprite the frame drew at another size than last time (a tween that began a little further
        // on) keeps the earlier sizes too, a few of them; one it no longer draws is forgotten.
        if (!seen && sizes > 0 && sizes < _def.sizesPerSprite) drawn.push_back(before);
    }
    return drawn;
}

void FirstFrameRasters::Write(const std::vector<Raster>& drawn) const {
    const std::string viewKey = ViewKey();
    const std::vector<Raster>& known = _wanted;  // what this view's last first frame drew
    // Skips the write when nothing changed. The scales can be compared exactly, as a float stored
    // in JSON reads back as the same float. The order counts too: the same rasters drawn in
    // another order are written again.
    if (_begun && _viewKey == viewKey && known.size() == drawn.size()) {
        bool same = true;
        for (size_t i = 0; same && i < drawn.size(); ++i)
            same = known[i].art == drawn[i].art && known[i].scale == drawn[i].scale &&
                   Tie(known[i].def) == Tie(drawn[i].def);
        if (same) return;
    }
    nlohmann::json rasters = nlohmann::json::array();
    for (const Raster& r : drawn) {
        // The limit cuts from the end, where the earlier sizes were added, so what this frame drew
        // has first claim.
        if (rasters.size() >= _def.rastersPerView) break;
        nlohmann::json item = {{"art", r.art},
                               {"scale", r.scale},
                               {"pixelsPerUnit", r.def.pixelsPerUnit},
                               {"pivot", {r.def.pivot.x, r.def.pivot.y}}};
        if (r.def.region)
            item["region"] = {r.def.region->x, r.def.region->y, r.def.region->width, r.def.region->height};
        if (r.def.worldSize) item["worldSize"] = {r.def.worldSize->x, r.def.worldSize->y};
        rasters.push_back(std::move(item));
    }
    nlohmann::json views = nlohmann::json::array();
    // This view goes first and its old entry is left out below. With three views kept and A, B, C
    // in the file, writing B gives B, A, C, and writing D gives D, A, B.
    views.push_back({{"view", viewKey}, {"rasters", std::move(rasters)}});
    // The other views remembered, newest first, from a file this version wrote.
    const std::string path = FilePath();
    // Read again here because Read returns the rasters of a single view and drops the others.
    if (std::optional<std::string> text = engine::FileIO::ReadText(path)) {
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.contains("format") && doc["format"] == kFileFormat &&
            doc.contains("version") && doc["version"] == engine::Application::version() &&
            doc.contains("views") && doc["views"].is_array())
            for (const nlohmann::json& view : doc["views"])
                if (views.size() < _def.viewsKept && view.is_object() && view.contains("view") &&
                    view["view"].is_string() && view["view"] != viewKey)
                    views.push_back(view);
    }
    const nlohmann::json doc = {
        {"format", kFileFormat}, {"version", engine::Application::version()}, {"views", std::move(views)}};
    const engine::FileResult result = engine::FileIO::WriteTextAtomically(path, doc.dump() + "\n");
    if (!result.ok)
        engine::Log::Warning("First frame rasters: " + path + " could not be written: " + result.error);
}

}  // namespace floe
