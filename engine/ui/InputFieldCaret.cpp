#include "engine/ui/InputFieldCaret.h"

#include "engine/render/RenderDevice.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
Graphic::Def CaretDef() {
    Graphic::Def d;
    d.raycastTarget = false;
    return d;
}
}  // namespace

InputFieldCaret::InputFieldCaret(InputField* field) : Graphic(CaretDef()), _field(field) {}

void InputFieldCaret::Draw(CanvasDrawContext& ctx) {
    if (!_field || !_field->caretVisible() || !_field->textComponent() || !rectTransform()) return;
    Rect r = _field->textComponent()->CaretRect(_field->caretPosition());
    float w = _field->caretWidth();
    Rect local{r.x - w * 0.5f, r.y, w, r.height};
    Affine2 m = ctx.LocalToDevice(*rectTransform());
    Vector2 corners[4] = {m.Apply(local.min()), m.Apply({local.x + local.width, local.y}),
                          m.Apply(local.max()), m.Apply({local.x, local.y + local.height})};
    Color c = _field->caretColor() * tint();
    ctx.device->FillQuad(corners, c);
}

}  // namespace engine
