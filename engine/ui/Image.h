#pragma once
// A picture on a canvas: an SVG sprite (rasterised by the render device at the size it covers on screen)
// or, without one, a flat rectangle of its colour.
//
//   Simple  the sprite stretched over the rectangle (or fitted inside it with preserveAspect)
//   Sliced  nine-slice: the border strips keep their size and the middle stretches, for rounded panels
//           and buttons of any size. Borders are in SVG pixels of the sprite's region.
//   Filled  part of the picture, fillAmount of it: from one edge (Horizontal, Vertical) or as a clock
//           hand sweeping round the centre (Radial360), for progress bars and timers.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Image final : public Graphic, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
    // 2 top, 3 left.
    enum OriginHorizontal { kOriginLeft = 0, kOriginRight = 1 };
    enum OriginVertical { kOriginBottom = 0, kOriginTop = 1 };
    enum Origin360 { kOrigin360Bottom = 0, kOrigin360Right = 1, kOrigin360Top = 2, kOrigin360Left = 3 };
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    struct Def : Graphic::Def {
        SpritePtr sprite;
        Type type = Type::Simple;
        bool preserveAspect = false;
        Border border;
        // Draws the border strips this many times thinner (canvas units per sprite pixel divided by it).
        float pixelsPerUnitMultiplier = 1;
        bool fillCenter = true;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        bool fillClockwise = true;
        float fillAmount = 1;
    };
    Image() : Image(Def{}) {}
    explicit Image(const Def& def);

    const SpritePtr& sprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) {
        bool same = sprite == _sprite;
        _sprite = std::move(sprite);
        if (!same) MarkLayoutDirty();
    }
    Type type() const { return _type; }
    void SetType(Type type) {
        if (type != _type) MarkLayoutDirty();
        _type = type;
    }
    bool preserveAspect() const { return _preserveAspect; }
    const Border& border() const { return _border; }
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    bool fillCenter() const { return _fillCenter; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int fillOrigin() const { return _fillOrigin; }
    bool fillClockwise() const { return _fillClockwise; }
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // The sprite's own size in canvas units (its region in SVG pixels at 100 pixels per unit).
    Vector2 nativeSize() const;

    float minWidth() const override;
    float minHeight() const override;
    float preferredWidth() const override { return nativeSize().x; }
    float preferredHeight() const override { return nativeSize().y; }

    void Draw(CanvasDrawContext& context) override;

  private:
    Rect DrawRect() const;
    Vector2 BorderScale() const;  // canvas units per sprite pixel for the borders
    void DrawSimple(CanvasDrawContext& ctx, const Affine2& m, Rect r, Color color);
    void DrawSliced(CanvasDrawContext& ctx, const Affine2& m, Rect r, Color color);
    void DrawFilled(CanvasDrawContext& ctx, const Affine2& m, Rect r, Color color);

    SpritePtr _sprite;
    Type _type;
    bool _preserveAspect;
    Border _border;
    float _pixelsPerUnitMultiplier;
    bool _fillCenter;
    FillMethod _fillMethod;
    int _fillOrigin;
    bool _fillClockwise;
    float _fillAmount;
};

}  // namespace engine
