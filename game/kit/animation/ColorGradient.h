#pragma once
// A colour gradient: colour keys along [0, 1], blended between keys (or held up to the next key), as
// designers set on a progress bar to go from red when nearly empty to green when full.

#include <vector>

#include "engine/core/Math.h"

namespace floe {

class ColorGradient {
  public:
    enum class Mode {
        Blend,  // straight blend between neighbouring keys
        Fixed,  // each key's colour holds until the next key
    };
    struct Key {
        float time = 0;  // 0 to 1
        engine::Color color = engine::Color::White();
    };

    // Plain white.
    ColorGradient() = default;
    // Keys in any order; times are clamped to [0, 1].
    explicit ColorGradient(std::vector<Key> keys, Mode mode = Mode::Blend);

    // The colour at `time` (clamped to [0, 1]); before the first key its colour, after the last the last.
    engine::Color Evaluate(float time) const;

    const std::vector<Key>& keys() const { return _keys; }
    Mode mode() const { return _mode; }

  private:
    std::vector<Key> _keys;
    Mode _mode = Mode::Blend;
};

}  // namespace floe
