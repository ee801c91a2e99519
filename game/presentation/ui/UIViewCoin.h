#pragma once
// The coin counter: shows the saved Coin and counts to it whenever the game controller changes it.

#include "game/presentation/ui/UIViewCounter.h"

namespace floe {

class UIViewCoin final : public UIViewCounter {
  public:
    struct Def {
        engine::Text* coinText = nullptr;
    };
    UIViewCoin() : UIViewCoin(Def{}) {}
    explicit UIViewCoin(const Def& def) : UIViewCounter(def.coinText) {}

    // Counts from the number shown to the saved Coin over `duration` seconds (at once for 0 or less).
    void UpdateCoinText(float duration) { UpdateText(duration); }
    engine::Routine CoinCountToTarget(int32_t targetAmount, float duration) {
        return CountToTarget(targetAmount, duration);
    }
    int32_t CoinAmount() const { return ShownAmount(); }

  protected:
    int32_t SavedAmount() const override;
};

}  // namespace floe
