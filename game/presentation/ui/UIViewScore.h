#pragma once
// The score counter: shows the saved Score and counts to it whenever the game controller changes it.

#include "game/presentation/ui/UIViewCounter.h"

namespace floe {

class UIViewScore final : public UIViewCounter {
  public:
    struct Def {
        engine::Text* scoreText = nullptr;
    };
    UIViewScore() : UIViewScore(Def{}) {}
    explicit UIViewScore(const Def& def) : UIViewCounter(def.scoreText) {}

    // Counts from the number shown to the saved Score over `duration` seconds (at once for 0 or less).
    void UpdateScoreText(float duration) { UpdateText(duration); }
    engine::Routine ScoreCountToTarget(int32_t targetAmount, float duration) {
        return CountToTarget(targetAmount, duration);
    }
    int32_t ScoreAmount() const { return ShownAmount(); }

  protected:
    int32_t SavedAmount() const override;
};

}  // namespace floe
