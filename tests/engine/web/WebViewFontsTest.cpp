#include "engine/web/WebViewFonts.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

// Fonts are opened from a copy of the file in memory: once a weight was opened, removing its file
// changes nothing for text of any size in that weight, so measuring text reads nothing from disk.
TEST(WebViewFontsTest, AWeightOpenedOnceNeedsItsFileNoMore) {
    const std::string systemFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    if (!fs::is_regular_file(systemFont)) GTEST_SKIP() << "fonts-quicksand is not installed";
    TempDir assets;
    fs::create_directories(assets.path() / "fonts");
    const fs::path copy = assets.path() / "fonts" / "Quicksand-Bold.ttf";
    fs::copy_file(systemFont, copy);
    const std::string before = engine::Application::assetsPath();
    engine::Application::SetAssetsPath(assets.str());
    {
        engine::WebViewFonts fonts;
        ASSERT_EQ(engine::WebViewFonts::PathOf(engine::WebViewFonts::Weight::Bold), copy.string());
        TTF_Font* first = fonts.Get(engine::WebViewFonts::Weight::Bold, 18);
        ASSERT_TRUE(first);
        fs::remove(copy);
        for (int size : {18, 31, 64}) {
            TTF_Font* font = fonts.Get(engine::WebViewFonts::Weight::Bold, size);
            ASSERT_TRUE(font) << size;
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, "Fish 1,234", &w, &h), 0) << size;
            EXPECT_GT(w, size * 3) << size;
            SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Fish 1,234", SDL_Color{255, 255, 255, 255});
            ASSERT_TRUE(text) << size;
            SDL_FreeSurface(text);
        }
    }
    engine::Application::SetAssetsPath(before);
}

}  // namespace
}  // namespace floe::test
