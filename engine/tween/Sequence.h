#pragma once
// A timeline of tweens, intervals and callbacks played as one tween:
//
//   _animationSequence = Tweens::Sequence()
//                            .Append(DOScale(*_rectTransform, {1.04f, 1.04f, s.z}, 0.4f).SetEase(_ease))
//                            .Append(DOScale(*_rectTransform, s, 0.4f).SetEase(_ease))
//                            .SetUpdate(_animateOnPause);
//
// Places are in seconds from the sequence's start; a tween's delay moves its place later. Each nested tween
// reads its start value when the playhead first reaches it, so the second step above starts where the
// first one ended. Tweens of no length and callbacks take effect when the playhead reaches them (a sequence
// of only those applies them in its first step). Callbacks fire when the playhead passes them going
// forwards. A sequence can be built up until its first step; a tween can go into one sequence only, and only
// before it has started. Endless loops are not allowed inside a sequence (they play once).

#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Sequence final : public TweenHandle<Sequence> {
  public:
    Sequence() = default;

    // At the end of the sequence so far.
    Sequence Append(const TweenRef& tween) const;
    // At the start, pushing everything else later by its length.
    Sequence Prepend(const TweenRef& tween) const;
    // At the same place as the last tween, interval or callback added.
    Sequence Join(const TweenRef& tween) const;
    Sequence Insert(float atSeconds, const TweenRef& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    template <class F>
    Sequence AppendCallback(F&& callback) const {
        return AddCallback(-1, detail::Callback(std::forward<F>(callback)));
    }
    template <class F>
    Sequence InsertCallback(float atSeconds, F&& callback) const {
        return AddCallback(atSeconds < 0 ? 0 : atSeconds, detail::Callback(std::forward<F>(callback)));
    }

  private:
    friend class Tweens;
    explicit Sequence(detail::TweenCore* core) : TweenHandle(core) {}
    // The sequence, when it can still take children.
    detail::TweenCore* Editable() const;
    Sequence Place(const TweenRef& tween, float atSeconds, bool prepend) const;
    Sequence AddCallback(float atSeconds, detail::Callback callback) const;
};

}  // namespace engine
