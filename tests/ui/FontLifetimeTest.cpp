#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/ui/FontLibrary.h"

namespace {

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

}  // namespace
