/*
 * Hands out SDL_ttf fonts by weight and pixel size, opening each on its first request and keeping
 * it until destruction. A weight's file is read into memory once, and its different sizes are
 * opened over those same bytes. A failure is remembered as a null font for that weight and size.
 */
#include "engine/web/WebViewFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"

namespace engine {

namespace {
const char* FileName(WebViewFonts::Weight w) {
    switch (w) {
        case WebViewFonts::Weight::Bold:
            return "Quicksand-Bold.ttf";
        case WebViewFonts::Weight::Medium:
            return "Quicksand-Medium.ttf";
        default:
            return "Quicksand-Regular.ttf";
    }
}
}  // namespace

WebViewFonts::WebViewFonts() {
    // SDL_ttf counts its starts, so each owner pairs its own start and stop.
    _ttfStarted = TTF_Init() == 0;
    if (!_ttfStarted) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

// Fonts are closed here, before the members are destroyed, because they still read from the bytes
// in _files; TTF_Quit has to come after the last close.
WebViewFonts::~WebViewFonts() {
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    if (_ttfStarted) TTF_Quit();
}

WebViewFonts::Weight WebViewFonts::ForCssWeight(int cssWeight) {
    if (cssWeight >= 600) return Weight::Bold;
    if (cssWeight >= 500) return Weight::Medium;
    return Weight::Regular;
}

std::string WebViewFonts::PathOf(Weight weight) {
    std::string shipped = Application::assetsPath() + "/fonts/" + FileName(weight);
    std::error_code ec;
    if (std::filesystem::is_regular_file(shipped, ec)) return shipped;
    return std::string("/usr/share/fonts/truetype/quicksand/") + FileName(weight);
}

TTF_Font* WebViewFonts::Get(Weight weight, int pixelSize) {
    if (!_ttfStarted) return nullptr;
    // Clamped before the key is built, so requests for 600 and 900 pixels share the entry for 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(weight, pixelSize);
    // A stored null is returned as well, so a failed weight and size is not tried again.
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    std::string path = PathOf(weight);
    auto file = _files.find(weight);
    std::string why;
    if (file == _files.end()) {
        std::optional<std::string> bytes = FileIO::ReadText(path, &why);
        if (bytes && !bytes->empty()) file = _files.emplace(weight, std::move(*bytes)).first;
    }
    TTF_Font* font = nullptr;
    if (file != _files.end()) {
        // The stream points into the map's own string without copying it; the 1 passed below makes
        // SDL_ttf close the stream, even on failure.
        SDL_RWops* rw = SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size()));
        font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (!font) why = TTF_GetError();
    }
    if (!font) {
        // Process-wide: each missing font is worth one warning a run.
        static std::set<std::string> reported;
        if (reported.insert(path).second) Log::Error("Cannot open the font " + path + ": " + why);
    }
    _fonts[key] = font;
    return font;
}

}  // namespace engine
