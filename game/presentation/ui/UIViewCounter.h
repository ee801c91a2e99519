#pragma once
// A label that counts from the number it shows to a new one over a given time, in scaled time: counts
// freeze while the game is paused. A new count replaces a running one and starts from the number shown.
// UIViewCoin and UIViewScore are the two counters of the game.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace floe {

class UIViewCounter : public engine::Component {
  public:
    explicit UIViewCounter(engine::Text* text) : _text(text) {}

    engine::Text* CounterText() const { return _text; }
    int32_t ShownAmount() const { return _amount; }
    bool Counting() const { return static_cast<bool>(_animationCoroutine); }

  protected:
    void Start() override;
    // The saved value the counter follows.
    virtual int32_t SavedAmount() const = 0;
    void UpdateText(float duration);
    engine::Routine CountToTarget(int32_t targetAmount, float duration);

  private:
    void Show(int32_t amount);

    engine::Text* _text;
    engine::RoutineHandle _animationCoroutine;
    int32_t _amount = 0;
};

}  // namespace floe
