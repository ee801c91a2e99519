#include "engine/platform/UrlOpener.h"

#include <emscripten.h>

namespace engine {

bool UrlOpener::Open(const std::string& url, std::string& error) {
    // A new tab, cut off from this page (no opener), so the page it shows cannot steer the game's tab.
    // Browsers let a page open one only just after the player's tap, which is when links are opened.
    const int opened = EM_ASM_INT(
        {
            var tab = window.open(UTF8ToString($0), '_blank');
            if (!tab) return 0;
            try {
                tab.opener = null;
            } catch (e) {
            }
            return 1;
        },
        url.c_str());
    if (!opened) error = "the browser blocked the new tab";
    return opened != 0;
}

}  // namespace engine
