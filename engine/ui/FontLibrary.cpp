#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/GlyphCache.h"

namespace engine {

namespace {

// Sizes in use come and go (a tweened font size); keep this many open before closing the oldest.
constexpr size_t kMaxOpenFonts = 48;

const char* FileName(FontWeight w) {
    switch (w) {
        case FontWeight::Medium:
            return "Quicksand-Medium.ttf";
        case FontWeight::Bold:
            return "Quicksand-Bold.ttf";
        case FontWeight::Regular:
            break;
    }
    return "Quicksand-Regular.ttf";
}

struct Entry {
    FontPtr font;
    std::shared_ptr<GlyphCache> glyphs;  // holds `font` as well
    std::shared_ptr<const std::string> file;
    uint64_t lastUse = 0;
};

struct Library {
    bool initTried = false;
    bool initOk = false;
    std::map<std::pair<int, int>, Entry> fonts;
    bool failed[3] = {false, false, false};
    // Each weight's file, read once: FreeType reads glyphs from it as text is measured, and from memory
    // that costs no system call. Every open font holds the bytes it reads from.
    std::shared_ptr<const std::string> files[3];
    uint64_t clock = 0;
};

Library& L() {
    // Process-wide: font files do not change, and SDL_ttf is started once.
    static Library lib;
    return lib;
}

bool EnsureInit() {
    Library& l = L();
    if (!l.initTried) {
        l.initTried = true;
        // Our own start of SDL_ttf, never given back: another user (the web view) that started it first
        // and quits it must not close the fonts cached here.
        l.initOk = TTF_Init() == 0;
        if (!l.initOk) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    }
    return l.initOk;
}

void Trim() {
    Library& l = L();
    while (l.fonts.size() > kMaxOpenFonts) {
        auto oldest = std::min_element(l.fonts.begin(), l.fonts.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        l.fonts.erase(oldest);
    }
}

}  // namespace

std::string FontLibrary::FontPath(FontWeight weight) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path shipped = fs::path(Application::assetsPath()) / "fonts" / FileName(weight);
    if (fs::is_regular_file(shipped, ec)) return shipped.string();
    fs::path system = fs::path("/usr/share/fonts/truetype/quicksand") / FileName(weight);
    if (fs::is_regular_file(system, ec)) return system.string();
    return shipped.string();
}

FontPtr FontLibrary::Get(FontWeight weight, int pixelSize) {
    if (!EnsureInit()) return nullptr;
    Library& l = L();
    int w = static_cast<int>(weight);
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(w, pixelSize);
    if (auto it = l.fonts.find(key); it != l.fonts.end()) {
        it->second.lastUse = ++l.clock;
        return it->second.font;
    }
    if (l.failed[w]) return nullptr;
    std::string path = FontPath(weight);
    std::string why;
    if (!l.files[w]) {
        std::optional<std::string> bytes = FileIO::ReadText(path, &why);
        if (bytes && !bytes->empty())
            l.files[w] = std::make_shared<const std::string>(std::move(*bytes));
        else if (bytes)
            why = "the file is empty";
    }
    std::shared_ptr<const std::string> file = l.files[w];
    TTF_Font* raw = nullptr;
    if (file) {
        SDL_RWops* rw = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
        raw = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (!raw) why = TTF_GetError();
    }
    if (!raw) {
        l.failed[w] = true;
        Log::Error("The font '" + path + "' could not be opened: " + why);
        return nullptr;
    }
    TTF_SetFontHinting(raw, TTF_HINTING_LIGHT);
    FontPtr font(raw, [file](TTF_Font* f) {
        if (TTF_WasInit()) TTF_CloseFont(f);
    });
    l.fonts[key] = {font, nullptr, file, ++l.clock};
    Trim();
    return font;
}

std::shared_ptr<GlyphCache> FontLibrary::Glyphs(FontWeight weight, int pixelSize) {
    FontPtr font = Get(weight, pixelSize);
    if (!font) return nullptr;
    Library& l = L();
    auto it = l.fonts.find(std::make_pair(static_cast<int>(weight), std::clamp(pixelSize, 1, kMaxPixelSize)));
    if (it == l.fonts.end()) return nullptr;
    Entry& e = it->second;
    if (!e.glyphs) e.glyphs = std::make_shared<GlyphCache>(font, e.file, it->first.second);
    return e.glyphs;
}

void FontLibrary::ReleaseUnused() {
    Library& l = L();
    // Unused: held by nothing but this entry and its own glyph cache.
    std::erase_if(l.fonts, [](const auto& kv) {
        const Entry& e = kv.second;
        const long own = e.glyphs ? 2 : 1;
        return e.font.use_count() <= own && (!e.glyphs || e.glyphs.use_count() <= 1);
    });
    for (bool& f : l.failed)
        f = false;
    // Read the files again next time (fonts still open keep their own bytes).
    for (auto& file : l.files)
        file.reset();
}

}  // namespace engine
