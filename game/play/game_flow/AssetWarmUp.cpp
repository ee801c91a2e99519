/*
 * Spreads the loading of sounds, pictures and first-frame art over repeated calls of Step, each
 * held to a time budget. The first call parses the data files and gathers the paths; from then on
 * clips, then sprites, then baked drawings are taken one by one. The sizes of the result vectors
 * double as cursors into the path lists, so every load must append exactly one entry, whatever it
 * gave.
 */
#include "game/play/game_flow/AssetWarmUp.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Screen.h"
#include "engine/render/BakedArt.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteArt.h"

namespace floe {

namespace {

bool EndsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    // The size must be greater, not equal, so a bare ".ogg" with no name before it does not count
    // as a file.
    return text.size() > t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// Every string of the document that names a sound or a picture file, wherever it sits.
void Collect(const nlohmann::json& node, std::vector<std::string>& clips, std::vector<std::string>& sprites) {
    if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        if (EndsWith(text, ".ogg")) clips.push_back(text);
        if (EndsWith(text, ".svg")) sprites.push_back(text);
        return;
    }
    if (node.is_structured())
        for (const auto& child : node)
            Collect(child, clips, sprites);
}

}  // namespace

AssetWarmUp::AssetWarmUp(Def def) : _def(std::move(def)) {}

void AssetWarmUp::ListFiles() {
    _listed = true;
    for (const std::string& file : _def.dataFiles) {
        std::optional<std::string> text =
            engine::FileIO::ReadText(engine::Application::dataPath() + "/" + file);
        if (!text) continue;
        // With false as the last argument a syntax error gives a discarded value instead of an
        // exception, so a damaged file just adds no paths.
        const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
        if (!document.is_discarded()) Collect(document, _clipPaths, _spritePaths);
    }
    _clips.reserve(_clipPaths.size());
    _sprites.reserve(_spritePaths.size());
}

bool AssetWarmUp::Step() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (!_listed) ListFiles();
    while (filesLoaded() < filesToLoad() || !ArtDone()) {
        // The clips first: they cost the most, and the game plays them from its first frame on.
        if (_clips.size() < _clipPaths.size()) {
            const std::string& path = _clipPaths[_clips.size()];
            _clips.push_back(engine::AudioClip::Load(engine::Application::assetsPath() + "/" + path));
        } else if (_sprites.size() < _spritePaths.size()) {
            _sprites.push_back(engine::Sprite::Load(_spritePaths[_sprites.size()]));
        } else {
            WarmNextArt();
        }
        // Tested after the work, so a call gets one item done even when listing the files used up
        // the budget.
        if (Clock::now() - start >= _def.budgetPerStep) break;
    }
    return filesLoaded() >= filesToLoad() && ArtDone();
}

bool AssetWarmUp::ArtDone() const {
    // Without baked art there is nothing to warm, which counts as done. WarmNextArt relies on
    // this, as it uses the baked art without a null check.
    return _artTried >= _def.firstFrameArt.size() || !engine::SpriteArt::baked();
}

void AssetWarmUp::WarmNextArt() {
    // The index moves on before the lookup, so a drawing that is not found is passed over and not
    // tried forever.
    const std::string& path = _def.firstFrameArt[_artTried++];
    const std::shared_ptr<const engine::BakedArt> baked = engine::SpriteArt::baked();
    const engine::BakedArt::Entry* entry = baked->Find(path);
    if (!entry) return;
    // The largest levels are drawn at the largest view; the view in use draws them that much smaller
    // or larger, in the device's steps of raster size.
    const engine::BakedArt::Level& largest = entry->levels.back();
    // The tighter side decides: a 540x1200 screen against 1080x1920 gives min(0.5, 0.625) = 0.5. A
    // 400 wide document whose largest level is 800 wide is then warmed at scale 800 / 400 * 0.5 =
    // 1.
    const float view = std::min(engine::Screen::width() / _def.largestLevelView.x,
                                engine::Screen::height() / _def.largestLevelView.y);
    const engine::Rect whole{0, 0, entry->documentSize.x, entry->documentSize.y};
    const auto [width, height] =
        engine::RenderDevice::RasterSize(whole, largest.width / entry->documentSize.x * view);
    if (baked->Warm(path, width, height)) ++_artWarmed;
}

void AssetWarmUp::ReleaseArt() {
    if (const std::shared_ptr<const engine::BakedArt> baked = engine::SpriteArt::baked())
        baked->ReleaseWarm();
}

}  // namespace floe
