#pragma once
// A label in the game's font (Quicksand through SDL2_ttf), with the rich-text tags of RichText.h.
// The glyphs are rendered at the canvas's own pixel scale (the scale factor, so high-DPI screens get
// sharp text) into one texture per label, made again only when the text, its look, the scale or the
// space it wraps in changes. Changing only the alpha (a fade) or the tint reuses the texture.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text final : public Graphic, public ILayoutElement {
  public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };
    struct Def : Graphic::Def {
        Def() { color = Color::FromRgb(0x1F2428); }
        std::string text;
        float fontSize = 32;  // canvas units per em
        FontWeight weight = FontWeight::Regular;
        bool bold = false;  // the whole label bold, as "<b>" makes part of it
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
        VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
        float lineSpacing = 1;
        bool richText = true;
    };
    Text() : Text(Def{}) {}
    explicit Text(const Def& def);

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    FontWeight weight() const { return _weight; }
    bool bold() const { return _bold; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalOverflow horizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalOverflow overflow);
    VerticalOverflow verticalOverflow() const { return _verticalOverflow; }
    float lineSpacing() const { return _lineSpacing; }
    bool richText() const { return _richText; }
    void SetRichText(bool rich);

    // Size of the text unwrapped, and its height wrapped at the rectangle's width (canvas units).
    float preferredWidth() const override;
    float preferredHeight() const override;

    // The caret's rectangle before the byte `offset` of the text, in the label's local space.
    Rect CaretRect(size_t offset) const;
    // The byte offset nearest a point of the label's local space.
    size_t OffsetAtLocalPoint(Vector2 local) const;

    // Renders the glyphs of `characters` at the label's font and present scale (while a scene loads), so
    // that a label showing them later (a counter's digits) is drawn without allocating.
    void WarmGlyphs(std::string_view characters) const;

    // How many times the label's picture has been made, and its size in pixels (tests of the cache).
    int renderCount() const { return _renderCount; }
    Vector2 renderedSize() const;

    void Draw(CanvasDrawContext& context) override;

  protected:
    void OnColorChanged() override;

  private:
    struct LayoutKey {
        int version = -1;
        float ppu = 0, wrap = 0, maxHeight = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    void Changed() {
        ++_version;
        MarkLayoutDirty();
    }
    float MeasureScale() const;
    const std::vector<TextRun>& Runs() const;
    TextLayout::Settings SettingsFor(float ppu, float wrap, float maxHeight) const;
    TextStyle BaseStyle() const;
    // The drawing layout for the label's rectangle at that scale (cached).
    const TextLayout& DrawLayout(float ppu) const;
    Rect BlockRect(const TextLayout& layout, float ppu) const;

    std::string _text;
    float _fontSize;
    FontWeight _weight;
    bool _bold;
    TextAnchor _alignment;
    HorizontalOverflow _horizontalOverflow;
    VerticalOverflow _verticalOverflow;
    float _lineSpacing;
    bool _richText;
    Color _rgb;  // the hue the glyphs are made in

    int _version = 0;
    mutable std::vector<TextRun> _runs;
    mutable int _runsVersion = -1;
    mutable TextLayout _layout;
    mutable LayoutKey _layoutKey;
    mutable TextLayout _measure;
    mutable LayoutKey _widthKey, _heightKey;
    mutable float _preferredWidth = 0, _preferredHeight = 0;
    // The picture sits in the top-left of the texture, which has room to grow, so that a counter that
    // gains a digit is redrawn into the texture it has.
    TexturePtr _texture;
    int _pictureWidth = 0;
    int _pictureHeight = 0;
    LayoutKey _textureKey;
    const void* _textureDevice = nullptr;
    int _renderCount = 0;
};

}  // namespace engine
