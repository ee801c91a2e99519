#pragma once
// Sets the scale factor of the canvas on its object from the game view's size, so a layout made for one
// screen fits every screen. With ScaleWithScreenSize and MatchWidthOrHeight the factor is the weighted
// average, in log space, of width / reference width and height / reference height: a match of 0 follows
// the width, 1 the height, 0.5 both equally. The canvas asks for the factor every frame, so a resized
// window or a turned phone takes effect at once.

#include "engine/core/Component.h"

namespace engine {

class Canvas;

class CanvasScaler final : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    struct Def {
        ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
        float scaleFactor = 1;  // ConstantPixelSize
        Vector2 referenceResolution{800, 600};
        ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0;
    };
    CanvasScaler() : CanvasScaler(Def{}) {}
    explicit CanvasScaler(const Def& def);

    ScaleMode uiScaleMode() const { return _uiScaleMode; }
    void SetUIScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor) { _scaleFactor = factor; }
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    ScreenMatchMode screenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }

    // The factor for a view of that size in pixels.
    float ComputeScaleFactor(Vector2 viewSize) const;
    // Gives the canvas the factor for the current game view.
    void Apply(Canvas& canvas) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    ScaleMode _uiScaleMode;
    float _scaleFactor;
    Vector2 _referenceResolution;
    ScreenMatchMode _screenMatchMode;
    float _matchWidthOrHeight;
};

}  // namespace engine
