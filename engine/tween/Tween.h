#pragma once
// A handle to one tween (or to any sequence, which is a tween too). See TweenHandle.h for its options,
// Tweens.h for making tweens of any property, TweenShortcuts.h for transforms.

#include "engine/tween/TweenHandle.h"

namespace engine {

class Sequence;

class Tween final : public TweenHandle<Tween> {
  public:
    Tween() = default;
    // A sequence kept as a plain tween handle.
    Tween(const Sequence& sequence);  // NOLINT: implicit, a sequence is a tween

  private:
    friend class Tweens;
    explicit Tween(detail::TweenCore* core) : TweenHandle(core) {}
};

}  // namespace engine
