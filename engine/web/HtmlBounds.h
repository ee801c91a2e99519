#pragma once
// A single linear pass over a page's markup that tells how deep its elements nest and how many there
// are, before the HTML engine sees it. The HTML parser and the layout engine both slow down with the
// square of the nesting (a 50 KB page of nested tags froze the game for seconds) and the style lookup
// recurses once per level, so a page past the bounds must be refused before either runs.
//
// The pass errs on the deep side: an element closed only by the parser's own rules (a <td> left open
// inside a <p>, say) counts as still open, so the real tree is never deeper than what is measured.

#include <string>
#include <string_view>

namespace engine {

class HtmlBounds {
  public:
    struct Limits {
        int maxDepth = 64;
        int maxElements = 1000;
    };
    struct Result {
        bool withinLimits = true;
        int depth = 0;       // the deepest nesting seen (stops counting at the first limit passed)
        int elements = 0;    // start tags seen
        std::string reason;  // why the page is refused, for the log
    };

    static Result Measure(std::string_view html, const Limits& limits);
};

}  // namespace engine
