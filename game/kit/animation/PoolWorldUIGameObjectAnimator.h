#pragma once
// The general popup (any ready-made piece of world UI): it plays the popup animation and returns to the
// pool that whoever took it from a pool names.

#include "game/kit/animation/PoolWorldUIAnimator.h"

namespace floe {

class PoolWorldUIGameObjectAnimator final : public PoolWorldUIAnimator {
  public:
    struct Def : PoolWorldUIAnimator::Def {
        PoolType returnPoolType = PoolType::UIMissionCoin;
    };
    PoolWorldUIGameObjectAnimator() : PoolWorldUIGameObjectAnimator(Def{}) {}
    explicit PoolWorldUIGameObjectAnimator(const Def& def)
        : PoolWorldUIAnimator(def), _returnPoolType(def.returnPoolType) {}

    // Starts unless it is running.
    void StartAnimation() { BeginAnimation(); }
    void SetReturnPoolType(PoolType poolType) { _returnPoolType = poolType; }
    PoolType ReturnPoolType() const { return _returnPoolType; }

  protected:
    void ReturnToPool() override;

  private:
    PoolType _returnPoolType;
};

}  // namespace floe
