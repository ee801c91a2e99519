#include "engine/platform/WindowPlacement.h"

#include <algorithm>

namespace engine {

namespace {

// The area a window's contents may take: the usable area less the title bar above it.
WindowRect Inner(const WindowRect& usable, const WindowPlacement::Limits& limits) {
    WindowRect r = usable;
    const int decoration =
        std::clamp(limits.decorationHeight, 0, std::max(0, usable.height - limits.minHeight));
    r.y += decoration;
    r.height -= decoration;
    return r;
}

int Clamp(int value, int low, int high) {
    return high < low ? low : std::clamp(value, low, high);
}

}  // namespace

WindowRect WindowPlacement::Choose(const WindowRect& usable, const Limits& limits) {
    const WindowRect area = Inner(usable, limits);
    const int aw = std::max(1, limits.aspectWidth), ah = std::max(1, limits.aspectHeight);
    // Whole steps of the aspect keep the shape exact: 9:16 in steps of 9 x 16 points.
    int steps = std::min(area.width / aw, area.height / ah);
    WindowRect r;
    r.width = std::max(limits.minWidth, steps * aw);
    r.height = std::max(limits.minHeight, steps * ah);
    r.x = area.x + (area.width - r.width) / 2;
    r.y = area.y + (area.height - r.height) / 2;
    r.x = Clamp(r.x, area.x, area.x + area.width - r.width);
    r.y = Clamp(r.y, area.y, area.y + area.height - r.height);
    return r;
}

WindowRect WindowPlacement::Fit(const WindowRect& remembered, const WindowRect& usable,
                                const Limits& limits) {
    const WindowRect area = Inner(usable, limits);
    WindowRect r = remembered;
    r.width = std::max(r.width, limits.minWidth);
    r.height = std::max(r.height, limits.minHeight);
    if (r.width > area.width || r.height > area.height) {
        // Too big for this display now: scale it down as a whole.
        const double scale =
            std::min(static_cast<double>(area.width) / r.width, static_cast<double>(area.height) / r.height);
        r.width = std::max(limits.minWidth, static_cast<int>(r.width * scale));
        r.height = std::max(limits.minHeight, static_cast<int>(r.height * scale));
    }
    r.x = Clamp(r.x, area.x, area.x + area.width - r.width);
    r.y = Clamp(r.y, area.y, area.y + area.height - r.height);
    return r;
}

}  // namespace engine
