/*
 * Turns integer channels, hexadecimal text and named constants into one common form,
 * engine::Color, and turns a colour back into text. A code enters through HexToColor or
 * TryParseHex, may get another opacity from WithAlpha and leaves through ColorToHex. That text has
 * no "#", so HexToColor reads it back as it is, whereas TryParseHex needs the "#" put in front
 * first. The class declares no data besides its compile-time constants, and NamedColors offers the
 * same palette as a list to walk through.
 */
#pragma once
// Colour conversions (integer channels, hexadecimal codes) and the 140 named colours that components use
// as defaults. The named values are the CSS extended colour keywords of the same name (8-bit channel / 255,
// opaque); the "grey" spellings have no constant, and LightGoldenodYellow keeps its historic spelling with
// the value of lightgoldenrodyellow.

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace floe {

// The constants are built inside the class body, so engine::Color has to be a complete type with a
// constexpr FromRgb at this point; a forward declaration in place of the Math.h include would not
// compile. As static constexpr members they are implicitly inline and need no definition in a
// source file.
class ColorExtension {
  public:
    // Integer channels make 255 full strength: RGBToColor(255, 51, 0) stands for red 1, green 0.2
    // and blue 0. A fraction such as 0.5f passed here is converted to int first and becomes 0.
    static engine::Color RGBToColor(int red, int green, int blue);
    // Channels are value / 255 and are not clamped.
    static engine::Color RGBToColor(int red, int green, int blue, float alpha);
    // A code with no "#" anywhere gets one in front, so "6DBEE5" and "#6DBEE5" are the same colour.
    // An invalid code gives opaque black (TryParseHex tells a caller whether the code was valid).
    static engine::Color HexToColor(std::string_view hex);
    // "#" followed by RGB, RGBA, RRGGBB or RRGGBBAA hexadecimal digits, either case; `out` is untouched
    // when the code is invalid.
    static bool TryParseHex(std::string_view code, engine::Color& out);
    // Eight upper-case digits RRGGBBAA without "#": each channel x 255, rounded half to even, clamped.
    static std::string ColorToHex(engine::Color color);
    // The colour comes in by value, so the argument keeps its own alpha and the result has to be
    // used. This gives a constant a translucent variant: WithAlpha(White, 0.5f) written by
    // ColorToHex is "FFFFFF80", since 0.5 x 255 = 127.5 rounds to the even 128.
    static engine::Color WithAlpha(engine::Color color, float alpha);

    // One row of the palette list, pairing a name with its value. Names are unique but colours are
    // not, so a search by value can match two rows: Aqua and Cyan, or Fuchsia and Magenta.
    struct NamedColor {
        // A view does not own its characters, so the text it points to must outlive the row; a
        // string literal does, a temporary std::string does not.
        std::string_view name;
        engine::Color color;
    };
    // All named colours below, in the order they are declared.
    static std::span<const NamedColor> NamedColors();

    // The literal has two digits each for red, green and blue: 0xF0F8FF is 240, 248 and 255, or
    // about 0.941, 0.973 and 1. An RRGGBBAA code does not fit this form. The order of the
    // declarations matters, because NamedColors promises the same one, so a constant added or
    // moved here needs the same change in that list.
    static constexpr engine::Color AliceBlue = engine::Color::FromRgb(0xF0F8FF);
    static constexpr engine::Color AntiqueWhite = engine::Color::FromRgb(0xFAEBD7);
    static constexpr engine::Color Aqua = engine::Color::FromRgb(0x00FFFF);
    static constexpr engine::Color Aquamarine = engine::Color::FromRgb(0x7FFFD4);
    static constexpr engine::Color Azure = engine::Color::FromRgb(0xF0FFFF);
    static constexpr engine::Color Beige = engine::Color::FromRgb(0xF5F5DC);
    static constexpr engine::Color Bisque = engine::Color::FromRgb(0xFFE4C4);
    // Also the result of HexToColor for an invalid code, so comparing with Black cannot separate a
    // bad code from a valid "#000000".
    static constexpr engine::Color Black = engine::Color::FromRgb(0x000000);
    static constexpr engine::Color BlanchedAlmond = engine::Color::FromRgb(0xFFEBCD);
    static constexpr engine::Color Blue = engine::Color::FromRgb(0x0000FF);
    static constexpr engine::Color BlueViolet = engine::Color::FromRgb(0x8A2BE2);
    static constexpr engine::Color Brown = engine::Color::FromRgb(0xA52A2A);
    static constexpr engine::Color Burlywood = engine::Color::FromRgb(0xDEB887);
    static constexpr engine::Color CadetBlue = engine::Color::FromRgb(0x5F9EA0);
    // Only 3 steps of 255 away from LawnGreen in red and green (127, 255, 0 against 124, 252, 0),
    // so the two are hard to tell apart on screen.
    static constexpr engine::Color Chartreuse = engine::Color::FromRgb(0x7FFF00);
    static constexpr engine::Color Chocolate = engine::Color::FromRgb(0xD2691E);
    static constexpr engine::Color Coral = engine::Color::FromRgb(0xFF7F50);
    static constexpr engine::Color CornflowerBlue = engine::Color::FromRgb(0x6495ED);
    static constexpr engine::Color Cornsilk = engine::Color::FromRgb(0xFFF8DC);
    static constexpr engine::Color Crimson = engine::Color::FromRgb(0xDC143C);
    // Same value as Aqua, so an equality test cannot tell which of the two names was used.
    static constexpr engine::Color Cyan = engine::Color::FromRgb(0x00FFFF);
    static constexpr engine::Color DarkBlue = engine::Color::FromRgb(0x00008B);
    static constexpr engine::Color DarkCyan = engine::Color::FromRgb(0x008B8B);
    static constexpr engine::Color DarkGoldenrod = engine::Color::FromRgb(0xB8860B);
    // Lighter than Gray despite the name: 0xA9 is 169, about 0.663 per channel, while Gray has
    // 128, about 0.502. From dark to light the order is DimGray, Gray, DarkGray, Silver,
    // LightGray, Gainsboro.
    static constexpr engine::Color DarkGray = engine::Color::FromRgb(0xA9A9A9);
    static constexpr engine::Color DarkGreen = engine::Color::FromRgb(0x006400);
    static constexpr engine::Color DarkKhaki = engine::Color::FromRgb(0xBDB76B);
    static constexpr engine::Color DarkMagenta = engine::Color::FromRgb(0x8B008B);
    static constexpr engine::Color DarkOliveGreen = engine::Color::FromRgb(0x556B2F);
    static constexpr engine::Color DarkOrange = engine::Color::FromRgb(0xFF8C00);
    static constexpr engine::Color DarkOrchid = engine::Color::FromRgb(0x9932CC);
    static constexpr engine::Color DarkRed = engine::Color::FromRgb(0x8B0000);
    // Not a scaled-down Salmon: red drops from 250 to 233, but green rises from 128 to 150 and
    // blue from 114 to 122.
    static constexpr engine::Color DarkSalmon = engine::Color::FromRgb(0xE9967A);
    // Brighter than SeaGreen in every channel: 143, 188, 143 against 46, 139, 87.
    static constexpr engine::Color DarkSeaGreen = engine::Color::FromRgb(0x8FBC8F);
    static constexpr engine::Color DarkSlateBlue = engine::Color::FromRgb(0x483D8B);
    static constexpr engine::Color DarkSlateGray = engine::Color::FromRgb(0x2F4F4F);
    static constexpr engine::Color DarkTurquoise = engine::Color::FromRgb(0x00CED1);
    static constexpr engine::Color DarkViolet = engine::Color::FromRgb(0x9400D3);
    static constexpr engine::Color DeepPink = engine::Color::FromRgb(0xFF1493);
    static constexpr engine::Color DeepSkyBlue = engine::Color::FromRgb(0x00BFFF);
    static constexpr engine::Color DimGray = engine::Color::FromRgb(0x696969);
    static constexpr engine::Color DodgerBlue = engine::Color::FromRgb(0x1E90FF);
    static constexpr engine::Color FireBrick = engine::Color::FromRgb(0xB22222);
    static constexpr engine::Color FloralWhite = engine::Color::FromRgb(0xFFFAF0);
    static constexpr engine::Color ForestGreen = engine::Color::FromRgb(0x228B22);
    static constexpr engine::Color Fuchsia = engine::Color::FromRgb(0xFF00FF);
    static constexpr engine::Color Gainsboro = engine::Color::FromRgb(0xDCDCDC);
    static constexpr engine::Color GhostWhite = engine::Color::FromRgb(0xF8F8FF);
    static constexpr engine::Color Gold = engine::Color::FromRgb(0xFFD700);
    static constexpr engine::Color Goldenrod = engine::Color::FromRgb(0xDAA520);
    static constexpr engine::Color Gray = engine::Color::FromRgb(0x808080);
    // Half strength, 128 of 255; full green is Lime, so the code "#00FF00" matches Lime and not
    // this constant.
    static constexpr engine::Color Green = engine::Color::FromRgb(0x008000);
    static constexpr engine::Color GreenYellow = engine::Color::FromRgb(0xADFF2F);
    static constexpr engine::Color Honeydew = engine::Color::FromRgb(0xF0FFF0);
    static constexpr engine::Color HotPink = engine::Color::FromRgb(0xFF69B4);
    static constexpr engine::Color IndianRed = engine::Color::FromRgb(0xCD5C5C);
    static constexpr engine::Color Indigo = engine::Color::FromRgb(0x4B0082);
    static constexpr engine::Color Ivory = engine::Color::FromRgb(0xFFFFF0);
    static constexpr engine::Color Khaki = engine::Color::FromRgb(0xF0E68C);
    static constexpr engine::Color Lavender = engine::Color::FromRgb(0xE6E6FA);
    // The last word is lower case, as in Mintcream, Olivedrab, Orangered and PaleVioletred. C++
    // names are case-sensitive, so LavenderBlush does not compile.
    static constexpr engine::Color Lavenderblush = engine::Color::FromRgb(0xFFF0F5);
    static constexpr engine::Color LawnGreen = engine::Color::FromRgb(0x7CFC00);
    static constexpr engine::Color LemonChiffon = engine::Color::FromRgb(0xFFFACD);
    static constexpr engine::Color LightBlue = engine::Color::FromRgb(0xADD8E6);
    static constexpr engine::Color LightCoral = engine::Color::FromRgb(0xF08080);
    static constexpr engine::Color LightCyan = engine::Color::FromRgb(0xE0FFFF);
    static constexpr engine::Color LightGoldenodYellow = engine::Color::FromRgb(0xFAFAD2);
    static constexpr engine::Color LightGray = engine::Color::FromRgb(0xD3D3D3);
    static constexpr engine::Color LightGreen = engine::Color::FromRgb(0x90EE90);
    static constexpr engine::Color LightPink = engine::Color::FromRgb(0xFFB6C1);
    static constexpr engine::Color LightSalmon = engine::Color::FromRgb(0xFFA07A);
    static constexpr engine::Color LightSeaGreen = engine::Color::FromRgb(0x20B2AA);
    // Differs from SkyBlue in blue alone, 250 against 235.
    static constexpr engine::Color LightSkyBlue = engine::Color::FromRgb(0x87CEFA);
    // Just 7, 8 and 9 steps above SlateGray in red, green and blue (119, 136, 153 against 112,
    // 128, 144).
    static constexpr engine::Color LightSlateGray = engine::Color::FromRgb(0x778899);
    static constexpr engine::Color LightSteelBlue = engine::Color::FromRgb(0xB0C4DE);
    static constexpr engine::Color LightYellow = engine::Color::FromRgb(0xFFFFE0);
    static constexpr engine::Color Lime = engine::Color::FromRgb(0x00FF00);
    static constexpr engine::Color LimeGreen = engine::Color::FromRgb(0x32CD32);
    static constexpr engine::Color Linen = engine::Color::FromRgb(0xFAF0E6);
    static constexpr engine::Color Magenta = engine::Color::FromRgb(0xFF00FF);
    static constexpr engine::Color Maroon = engine::Color::FromRgb(0x800000);
    static constexpr engine::Color MediumAquamarine = engine::Color::FromRgb(0x66CDAA);
    static constexpr engine::Color MediumBlue = engine::Color::FromRgb(0x0000CD);
    static constexpr engine::Color MediumOrchid = engine::Color::FromRgb(0xBA55D3);
    static constexpr engine::Color MediumPurple = engine::Color::FromRgb(0x9370DB);
    static constexpr engine::Color MediumSeaGreen = engine::Color::FromRgb(0x3CB371);
    static constexpr engine::Color MediumSlateBlue = engine::Color::FromRgb(0x7B68EE);
    static constexpr engine::Color MediumSpringGreen = engine::Color::FromRgb(0x00FA9A);
    static constexpr engine::Color MediumTurquoise = engine::Color::FromRgb(0x48D1CC);
    static constexpr engine::Color MediumVioletRed = engine::Color::FromRgb(0xC71585);
    static constexpr engine::Color MidnightBlue = engine::Color::FromRgb(0x191970);
    static constexpr engine::Color Mintcream = engine::Color::FromRgb(0xF5FFFA);
    static constexpr engine::Color MistyRose = engine::Color::FromRgb(0xFFE4E1);
    static constexpr engine::Color Moccasin = engine::Color::FromRgb(0xFFE4B5);
    static constexpr engine::Color NavajoWhite = engine::Color::FromRgb(0xFFDEAD);
    // Darker than DarkBlue: the blue channel is 128 here, 139 in DarkBlue, 205 in MediumBlue and
    // 255 in Blue, with red and green at 0 in all four.
    static constexpr engine::Color Navy = engine::Color::FromRgb(0x000080);
    static constexpr engine::Color OldLace = engine::Color::FromRgb(0xFDF5E6);
    static constexpr engine::Color Olive = engine::Color::FromRgb(0x808000);
    static constexpr engine::Color Olivedrab = engine::Color::FromRgb(0x6B8E23);
    // Orangered, DarkOrange, Orange, Gold and Yellow share red 255 and blue 0 and differ in green
    // alone: 69, 140, 165, 215 and 255.
    static constexpr engine::Color Orange = engine::Color::FromRgb(0xFFA500);
    static constexpr engine::Color Orangered = engine::Color::FromRgb(0xFF4500);
    static constexpr engine::Color Orchid = engine::Color::FromRgb(0xDA70D6);
    static constexpr engine::Color PaleGoldenrod = engine::Color::FromRgb(0xEEE8AA);
    static constexpr engine::Color PaleGreen = engine::Color::FromRgb(0x98FB98);
    static constexpr engine::Color PaleTurquoise = engine::Color::FromRgb(0xAFEEEE);
    static constexpr engine::Color PaleVioletred = engine::Color::FromRgb(0xDB7093);
    static constexpr engine::Color PapayaWhip = engine::Color::FromRgb(0xFFEFD5);
    static constexpr engine::Color PeachPuff = engine::Color::FromRgb(0xFFDAB9);
    static constexpr engine::Color Peru = engine::Color::FromRgb(0xCD853F);
    static constexpr engine::Color Pink = engine::Color::FromRgb(0xFFC0CB);
    static constexpr engine::Color Plum = engine::Color::FromRgb(0xDDA0DD);
    static constexpr engine::Color PowderBlue = engine::Color::FromRgb(0xB0E0E6);
    // Red and blue at 128 each, a little darker than DarkMagenta with 139 each. Maroon against
    // DarkRed and Teal against DarkCyan show the same two numbers.
    static constexpr engine::Color Purple = engine::Color::FromRgb(0x800080);
    static constexpr engine::Color Red = engine::Color::FromRgb(0xFF0000);
    static constexpr engine::Color RosyBrown = engine::Color::FromRgb(0xBC8F8F);
    static constexpr engine::Color RoyalBlue = engine::Color::FromRgb(0x4169E1);
    static constexpr engine::Color SaddleBrown = engine::Color::FromRgb(0x8B4513);
    static constexpr engine::Color Salmon = engine::Color::FromRgb(0xFA8072);
    static constexpr engine::Color SandyBrown = engine::Color::FromRgb(0xF4A460);
    static constexpr engine::Color SeaGreen = engine::Color::FromRgb(0x2E8B57);
    static constexpr engine::Color Seashell = engine::Color::FromRgb(0xFFF5EE);
    static constexpr engine::Color Sienna = engine::Color::FromRgb(0xA0522D);
    static constexpr engine::Color Silver = engine::Color::FromRgb(0xC0C0C0);
    static constexpr engine::Color SkyBlue = engine::Color::FromRgb(0x87CEEB);
    static constexpr engine::Color SlateBlue = engine::Color::FromRgb(0x6A5ACD);
    static constexpr engine::Color SlateGray = engine::Color::FromRgb(0x708090);
    static constexpr engine::Color Snow = engine::Color::FromRgb(0xFFFAFA);
    static constexpr engine::Color SpringGreen = engine::Color::FromRgb(0x00FF7F);
    static constexpr engine::Color SteelBlue = engine::Color::FromRgb(0x4682B4);
    static constexpr engine::Color Tan = engine::Color::FromRgb(0xD2B48C);
    static constexpr engine::Color Teal = engine::Color::FromRgb(0x008080);
    static constexpr engine::Color Thistle = engine::Color::FromRgb(0xD8BFD8);
    static constexpr engine::Color Tomato = engine::Color::FromRgb(0xFF6347);
    static constexpr engine::Color Turquoise = engine::Color::FromRgb(0x40E0D0);
    static constexpr engine::Color Violet = engine::Color::FromRgb(0xEE82EE);
    static constexpr engine::Color Wheat = engine::Color::FromRgb(0xF5DEB3);
    static constexpr engine::Color White = engine::Color::FromRgb(0xFFFFFF);
    static constexpr engine::Color WhiteSmoke = engine::Color::FromRgb(0xF5F5F5);
    static constexpr engine::Color Yellow = engine::Color::FromRgb(0xFFFF00);
    // As the last declaration it is also the final row of NamedColors; a colour appended after it
    // has to be appended there too.
    static constexpr engine::Color YellowGreen = engine::Color::FromRgb(0x9ACD32);
};

}  // namespace floe
