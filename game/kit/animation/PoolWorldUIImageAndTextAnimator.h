#pragma once
// The image-and-text popup (an icon with "+1"): it shows the text it is started with, plays the popup
// animation and returns to the WorldUIImageAndText pool.

#include <string>

#include "game/kit/animation/PoolWorldUIAnimator.h"

namespace floe {

class PoolWorldUIImageAndTextAnimator final : public PoolWorldUIAnimator {
  public:
    PoolWorldUIImageAndTextAnimator() : PoolWorldUIImageAndTextAnimator(Def{}) {}
    explicit PoolWorldUIImageAndTextAnimator(const Def& def) : PoolWorldUIAnimator(def) {}

    // Shows the text and starts; a running popup ignores it, text included.
    void StartAnimation(const std::string& textContent);

  protected:
    void ReturnToPool() override;
};

}  // namespace floe
