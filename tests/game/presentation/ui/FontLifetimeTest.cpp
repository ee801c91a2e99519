#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/FontLibrary.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The ads' web view starts SDL_ttf before the screens' labels open their fonts and quits it when it goes;
// the labels' fonts must still measure afterwards (they crashed inside FreeType).
TEST(FontLifetimeTest, FontsOutliveAnotherUserOfTheFontLibraryQuitting) {
    ASSERT_EQ(TTF_Init(), 0);  // the web view's start
    engine::FontPtr font = engine::FontLibrary::Get(engine::FontWeight::Bold, 40);
    ASSERT_TRUE(font);
    TTF_Quit();  // the web view's end
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font.get(), "PLAY", &w, &h), 0);
    EXPECT_GT(w, 0);
}

// Labels measure text every frame their text changes; the face is read once into memory so that
// measuring never reads the disk. Once a weight is open, what happens to its file changes nothing for any
// size; after ReleaseUnused the file is read again, and one damaged by then gives no font and is named.
TEST(FontLifetimeTest, AWeightIsReadOnceUntilReleased) {
    const std::string systemFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
    if (!fs::is_regular_file(systemFont)) GTEST_SKIP() << "fonts-quicksand is not installed";
    floe::test::TempDir assets;
    fs::create_directories(assets.path() / "fonts");
    const fs::path copy = assets.path() / "fonts" / "Quicksand-Medium.ttf";
    fs::copy_file(systemFont, copy);
    const std::string before = engine::Application::assetsPath();
    engine::Application::SetAssetsPath(assets.str());
    engine::FontLibrary::ReleaseUnused();
    std::string logged;
    const int sub =
        engine::Log::Subscribe([&](const engine::LogEvent& e) { logged += std::string(e.message); });
    {
        engine::FontPtr first = engine::FontLibrary::Get(engine::FontWeight::Medium, 23);
        ASSERT_TRUE(first);
        floe::test::WriteFile(copy, "not a font");
        for (int size : {23, 37, 90}) {
            engine::FontPtr font = engine::FontLibrary::Get(engine::FontWeight::Medium, size);
            ASSERT_TRUE(font) << size;
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font.get(), "Score 1,234", &w, &h), 0) << size;
            EXPECT_GT(w, size * 3) << size;
        }
        // Still held: the open face keeps reading its bytes after the library lets them go.
        engine::FontLibrary::ReleaseUnused();
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeUTF8(first.get(), "PLAY", &w, &h), 0);
        EXPECT_TRUE(logged.empty()) << logged;
    }
    engine::FontLibrary::ReleaseUnused();
    EXPECT_FALSE(engine::FontLibrary::Get(engine::FontWeight::Medium, 41));
    EXPECT_NE(logged.find(copy.string()), std::string::npos) << logged;
    engine::Log::Unsubscribe(sub);
    engine::Application::SetAssetsPath(before);
    engine::FontLibrary::ReleaseUnused();
}

}  // namespace
