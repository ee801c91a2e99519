/*
 * Clamps and sorts the colour keys once on construction, so that Evaluate can stop at the first
 * key at or past the asked time.
 */
#include "game/kit/animation/ColorGradient.h"

#include <algorithm>
#include <cmath>

namespace floe {

ColorGradient::ColorGradient(std::vector<Key> keys, Mode mode) : _keys(std::move(keys)), _mode(mode) {
    // NaN becomes 0 first, because std::clamp would pass it on and it would break the ordering the
    // sort needs.
    for (Key& k : _keys)
        k.time = std::isnan(k.time) ? 0 : std::clamp(k.time, 0.0f, 1.0f);
    // Stable, so two keys at one time keep their given order and make a hard step from the first
    // to the second.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

engine::Color ColorGradient::Evaluate(float time) const {
    if (_keys.empty()) return engine::Color::White();
    const float t = std::isnan(time) ? 0 : std::clamp(time, 0.0f, 1.0f);
    if (t <= _keys.front().time) return _keys.front().color;
    for (size_t i = 1; i < _keys.size(); ++i) {
        const Key& before = _keys[i - 1];
        const Key& after = _keys[i];
        if (t > after.time) continue;
        if (_mode == Mode::Fixed) return t < after.time ? before.color : after.color;
        // With keys at 0.2 and 0.6, a time of 0.3 gives 0.1 / 0.4, a quarter of the way.
        const float span = after.time - before.time;
        return span <= 0 ? after.color
                         : engine::Color::Lerp(before.color, after.color, (t - before.time) / span);
    }
    return _keys.back().color;
}

}  // namespace floe
