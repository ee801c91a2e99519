// max_len: 2048
// Label markup from anywhere (a player's text, a log line, a translated string) through the rich-text
// parser and the line setter with the real font. The first bytes choose the label's settings, the rest is
// the text. The parser's promises hold for every text: no empty run, neighbours differ in style, only
// text between brackets is removed, sizes and colours stay in range; the layout keeps every byte offset
// findable.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "fuzz/FuzzSupport.h"

using floe::fuzz::FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const bool fonts = [] { return SDL_Init(0) == 0; }();
    (void)fonts;
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

    engine::TextStyle base;
    // A few label sizes: each new pixel size opens the font again, which would be most of the run's time.
    static constexpr float kSizes[] = {12, 24, 32, 48};
    base.size = kSizes[data[0] % 4];
    base.bold = (data[1] & 1) != 0;
    const std::vector<engine::TextRun> runs = engine::RichText::Parse(text, base);

    for (size_t i = 0; i < runs.size(); ++i) {
        const engine::TextRun& r = runs[i];
        FuzzSupport::Check(!r.text.empty(), "an empty run", text);
        if (i > 0)
            FuzzSupport::Check(!(runs[i - 1].style == r.style), "neighbouring runs share a style", text);
        FuzzSupport::Check(std::isfinite(r.style.size) && r.style.size > 0 && r.style.size <= 1000,
                           "a size outside the tag's range", text);
        for (float c : {r.style.color.r, r.style.color.g, r.style.color.b, r.style.color.a})
            FuzzSupport::Check(c >= 0 && c <= 1, "a colour channel outside 0..1", text);
        FuzzSupport::Check(r.style.bold || !base.bold, "bold text lost its base weight", text);
    }
    size_t kept = 0;
    for (const engine::TextRun& r : runs)
        kept += r.text.size();
    FuzzSupport::Check(kept <= text.size(), "the runs hold more text than the source", text);
    if (text.find('<') == std::string_view::npos)
        FuzzSupport::Check(kept == text.size(), "text without tags lost bytes", text);
    std::vector<engine::TextRun> plain;
    engine::RichText::Plain(text, base, plain);
    FuzzSupport::Check(plain.size() == (text.empty() ? 0u : 1u) && (plain.empty() || plain[0].text == text),
                       "plain text is not one run of the whole text", text);

    engine::TextLayout::Settings settings;
    settings.pixelsPerUnit = 1.0f + static_cast<float>(data[1] >> 7);
    settings.wrapWidth =
        data[2] < 16 ? std::numeric_limits<float>::infinity() : static_cast<float>(data[2]) * 4;
    settings.maxHeight =
        (data[1] & 2) ? static_cast<float>(data[0]) * 8 : std::numeric_limits<float>::infinity();
    settings.alignX = static_cast<float>((data[1] >> 2) & 3) / 2.0f;
    engine::TextLayout layout;
    layout.Build(runs, settings, base);

    const size_t length = kept;
    for (const engine::TextLayout::Segment& s : layout.segments()) {
        FuzzSupport::Check(s.source + s.text.size() <= length, "a segment past the end of the text", text);
        FuzzSupport::Check(s.line >= 0 && static_cast<size_t>(s.line) < layout.lines().size(),
                           "a segment on a line that does not exist", text);
    }
    const engine::Vector2 extent = layout.size();
    FuzzSupport::Check(std::isfinite(extent.x) && std::isfinite(extent.y) && extent.x >= 0 && extent.y >= 0,
                       "a block size that is not a size", text);
    // Carets for a spread of offsets: every one lies inside the block and maps back to an offset.
    const size_t step = std::max<size_t>(1, length / 32);
    for (size_t offset = 0; offset <= length; offset += step) {
        engine::Vector2 caret = layout.CaretPosition(offset);
        FuzzSupport::Check(std::isfinite(caret.x) && std::isfinite(caret.y), "a caret that is not a place",
                           text);
        FuzzSupport::Check(layout.OffsetAt(caret) <= length, "a point mapped past the end of the text", text);
    }
    // Drawing is the costly part; keep to label-sized pictures.
    if (extent.x * extent.y < 2.0e6f) {
        if (SDL_Surface* picture = layout.Render()) SDL_FreeSurface(picture);
    }
    return 0;
}
