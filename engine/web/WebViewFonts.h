#pragma once
// The faces the web view (and the desktop ads' countdown) write with: Quicksand in three weights, as
// the game ships it under assets/fonts, opened once per weight and pixel size. Every page font maps to
// it; a page cannot bring fonts of its own.

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class WebViewFonts {
  public:
    enum class Weight { Regular, Medium, Bold };

    WebViewFonts();
    ~WebViewFonts();
    WebViewFonts(const WebViewFonts&) = delete;
    WebViewFonts& operator=(const WebViewFonts&) = delete;

    // nullptr when the font file cannot be opened (logged once per file).
    TTF_Font* Get(Weight weight, int pixelSize);
    // CSS weights 100..900: 600 and more are bold, 500 medium, the rest regular.
    static Weight ForCssWeight(int cssWeight);
    // The shipped file, or the system's copy of Quicksand when the assets folder lacks it.
    static std::string PathOf(Weight weight);

  private:
    // Each weight's file, read once and kept while its fonts live: FreeType reads glyphs from memory
    // instead of seeking and reading the file as text is measured.
    std::map<Weight, std::string> _files;
    std::map<std::pair<Weight, int>, TTF_Font*> _fonts;
    bool _ttfStarted = false;
};

}  // namespace engine
