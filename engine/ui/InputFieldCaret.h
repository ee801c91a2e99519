#pragma once
// The blinking bar of a focused input field. The field makes it as a child of its text, covering the
// text's rectangle, so it is drawn over the letters.

#include "engine/ui/Graphic.h"

namespace engine {

class InputField;

class InputFieldCaret final : public Graphic {
  public:
    explicit InputFieldCaret(InputField* field);
    void Draw(CanvasDrawContext& context) override;

  private:
    InputField* _field;
};

}  // namespace engine
