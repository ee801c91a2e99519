#pragma once
// Draws a sprite at its object's position, turned and scaled by its transform (a negative scale mirrors,
// as flip does), tinted by a colour whose alpha fades it. Sorted by sorting layer, then order in layer.

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class SpriteRenderer final : public Component, public WorldDrawable {
  public:
    struct Def {
        SpritePtr sprite{};
        Color color = Color::White();
        bool flipX = false;
        bool flipY = false;
        std::string sortingLayer = "Default";
        int sortingOrder = 0;
        // Never moves (water, the floe): may be drawn once into the camera's static picture.
        bool isStatic = false;
    };
    SpriteRenderer() : SpriteRenderer(Def{}) {}
    explicit SpriteRenderer(const Def& def);

    // nullptr draws nothing.
    const SpritePtr& sprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    int sortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    int sortingLayerIndex() const override { return _sortingLayerIndex; }

    // World-space box around the drawn sprite (position with an empty size when there is no sprite).
    Rect bounds() const;

    void DrawWorld(RenderDevice& device, const WorldView& view) override;
    bool isStatic() const override { return _isStatic; }
    uint64_t staticLook() const override;

  protected:
    void OnEnable() override { ShowDrawable(); }
    void OnDisable() override { HideDrawable(); }

  private:
    SpritePtr _sprite;
    Color _color;
    bool _flipX;
    bool _flipY;
    int _sortingLayerIndex;
    int _sortingOrder;
    bool _isStatic;
};

}  // namespace engine
