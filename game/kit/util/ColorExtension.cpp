/*
 * Converts colours between 0-255 integers, hex codes and the engine's float channels, and lists
 * the named colours. Parsing goes from HexToColor, which accepts a code without '#', to the strict
 * TryParseHex, which reads digits through HexDigit. ColorToHex goes the other way and relies on
 * ToByte to bring each channel into byte range. The methods keep no state; the only shared data is
 * a constant table.
 */
#include "game/kit/util/ColorExtension.h"

#include <cmath>
#include <cstdio>

namespace floe {

namespace {

// Each entry pairs a constant with its name, spelled and capitalised as the constant is
// ("Burlywood", "DarkGoldenrod"), so a search by text has to use that form. Entries stand in
// alphabetical order. A constant added to the class also needs an entry here, or NamedColors()
// will not list it.
constexpr ColorExtension::NamedColor kNamedColors[] = {
    {"AliceBlue", ColorExtension::AliceBlue},
    {"AntiqueWhite", ColorExtension::AntiqueWhite},
    {"Aqua", ColorExtension::Aqua},
    {"Aquamarine", ColorExtension::Aquamarine},
    {"Azure", ColorExtension::Azure},
    {"Beige", ColorExtension::Beige},
    {"Bisque", ColorExtension::Bisque},
    {"Black", ColorExtension::Black},
    {"BlanchedAlmond", ColorExtension::BlanchedAlmond},
    {"Blue", ColorExtension::Blue},
    {"BlueViolet", ColorExtension::BlueViolet},
    {"Brown", ColorExtension::Brown},
    {"Burlywood", ColorExtension::Burlywood},
    {"CadetBlue", ColorExtension::CadetBlue},
    {"Chartreuse", ColorExtension::Chartreuse},
    {"Chocolate", ColorExtension::Chocolate},
    {"Coral", ColorExtension::Coral},
    {"CornflowerBlue", ColorExtension::CornflowerBlue},
    {"Cornsilk", ColorExtension::Cornsilk},
    {"Crimson", ColorExtension::Crimson},
    {"Cyan", ColorExtension::Cyan},
    {"DarkBlue", ColorExtension::DarkBlue},
    {"DarkCyan", ColorExtension::DarkCyan},
    {"DarkGoldenrod", ColorExtension::DarkGoldenrod},
    {"DarkGray", ColorExtension::DarkGray},
    {"DarkGreen", ColorExtension::DarkGreen},
    {"DarkKhaki", ColorExtension::DarkKhaki},
    {"DarkMagenta", ColorExtension::DarkMagenta},
    {"DarkOliveGreen", ColorExtension::DarkOliveGreen},
    {"DarkOrange", ColorExtension::DarkOrange},
    {"DarkOrchid", ColorExtension::DarkOrchid},
    {"DarkRed", ColorExtension::DarkRed},
    {"DarkSalmon", ColorExtension::DarkSalmon},
    {"DarkSeaGreen", ColorExtension::DarkSeaGreen},
    {"DarkSlateBlue", ColorExtension::DarkSlateBlue},
    {"DarkSlateGray", ColorExtension::DarkSlateGray},
    {"DarkTurquoise", ColorExtension::DarkTurquoise},
    {"DarkViolet", ColorExtension::DarkViolet},
    {"DeepPink", ColorExtension::DeepPink},
    {"DeepSkyBlue", ColorExtension::DeepSkyBlue},
    {"DimGray", ColorExtension::DimGray},
    {"DodgerBlue", ColorExtension::DodgerBlue},
    {"FireBrick", ColorExtension::FireBrick},
    {"FloralWhite", ColorExtension::FloralWhite},
    {"ForestGreen", ColorExtension::ForestGreen},
    {"Fuchsia", ColorExtension::Fuchsia},
    {"Gainsboro", ColorExtension::Gainsboro},
    {"GhostWhite", ColorExtension::GhostWhite},
    {"Gold", ColorExtension::Gold},
    {"Goldenrod", ColorExtension::Goldenrod},
    {"Gray", ColorExtension::Gray},
    {"Green", ColorExtension::Green},
    {"GreenYellow", ColorExtension::GreenYellow},
    {"Honeydew", ColorExtension::Honeydew},
    {"HotPink", ColorExtension::HotPink},
    {"IndianRed", ColorExtension::IndianRed},
    {"Indigo", ColorExtension::Indigo},
    {"Ivory", ColorExtension::Ivory},
    {"Khaki", ColorExtension::Khaki},
    {"Lavender", ColorExtension::Lavender},
    {"Lavenderblush", ColorExtension::Lavenderblush},
    {"LawnGreen", ColorExtension::LawnGreen},
    {"LemonChiffon", ColorExtension::LemonChiffon},
    {"LightBlue", ColorExtension::LightBlue},
    {"LightCoral", ColorExtension::LightCoral},
    {"LightCyan", ColorExtension::LightCyan},
    {"LightGoldenodYellow", ColorExtension::LightGoldenodYellow},
    {"LightGray", ColorExtension::LightGray},
    {"LightGreen", ColorExtension::LightGreen},
    {"LightPink", ColorExtension::LightPink},
    {"LightSalmon", ColorExtension::LightSalmon},
    {"LightSeaGreen", ColorExtension::LightSeaGreen},
    {"LightSkyBlue", ColorExtension::LightSkyBlue},
    {"LightSlateGray", ColorExtension::LightSlateGray},
    {"LightSteelBlue", ColorExtension::LightSteelBlue},
    {"LightYellow", ColorExtension::LightYellow},
    {"Lime", ColorExtension::Lime},
    {"LimeGreen", ColorExtension::LimeGreen},
    {"Linen", ColorExtension::Linen},
    {"Magenta", ColorExtension::Magenta},
    {"Maroon", ColorExtension::Maroon},
    {"MediumAquamarine", ColorExtension::MediumAquamarine},
    {"MediumBlue", ColorExtension::MediumBlue},
    {"MediumOrchid", ColorExtension::MediumOrchid},
    {"MediumPurple", ColorExtension::MediumPurple},
    {"MediumSeaGreen", ColorExtension::MediumSeaGreen},
    {"MediumSlateBlue", ColorExtension::MediumSlateBlue},
    {"MediumSpringGreen", ColorExtension::MediumSpringGreen},
    {"MediumTurquoise", ColorExtension::MediumTurquoise},
    {"MediumVioletRed", ColorExtension::MediumVioletRed},
    {"MidnightBlue", ColorExtension::MidnightBlue},
    {"Mintcream", ColorExtension::Mintcream},
    {"MistyRose", ColorExtension::MistyRose},
    {"Moccasin", ColorExtension::Moccasin},
    {"NavajoWhite", ColorExtension::NavajoWhite},
    {"Navy", ColorExtension::Navy},
    {"OldLace", ColorExtension::OldLace},
    {"Olive", ColorExtension::Olive},
    {"Olivedrab", ColorExtension::Olivedrab},
    {"Orange", ColorExtension::Orange},
    {"Orangered", ColorExtension::Orangered},
    {"Orchid", ColorExtension::Orchid},
    {"PaleGoldenrod", ColorExtension::PaleGoldenrod},
    {"PaleGreen", ColorExtension::PaleGreen},
    {"PaleTurquoise", ColorExtension::PaleTurquoise},
    {"PaleVioletred", ColorExtension::PaleVioletred},
    {"PapayaWhip", ColorExtension::PapayaWhip},
    {"PeachPuff", ColorExtension::PeachPuff},
    {"Peru", ColorExtension::Peru},
    {"Pink", ColorExtension::Pink},
    {"Plum", ColorExtension::Plum},
    {"PowderBlue", ColorExtension::PowderBlue},
    {"Purple", ColorExtension::Purple},
    {"Red", ColorExtension::Red},
    {"RosyBrown", ColorExtension::RosyBrown},
    {"RoyalBlue", ColorExtension::RoyalBlue},
    {"SaddleBrown", ColorExtension::SaddleBrown},
    {"Salmon", ColorExtension::Salmon},
    {"SandyBrown", ColorExtension::SandyBrown},
    {"SeaGreen", ColorExtension::SeaGreen},
    {"Seashell", ColorExtension::Seashell},
    {"Sienna", ColorExtension::Sienna},
    {"Silver", ColorExtension::Silver},
    {"SkyBlue", ColorExtension::SkyBlue},
    {"SlateBlue", ColorExtension::SlateBlue},
    {"SlateGray", ColorExtension::SlateGray},
    {"Snow", ColorExtension::Snow},
    {"SpringGreen", ColorExtension::SpringGreen},
    {"SteelBlue", ColorExtension::SteelBlue},
    {"Tan", ColorExtension::Tan},
    {"Teal", ColorExtension::Teal},
    {"Thistle", ColorExtension::Thistle},
    {"Tomato", ColorExtension::Tomato},
    {"Turquoise", ColorExtension::Turquoise},
    {"Violet", ColorExtension::Violet},
    {"Wheat", ColorExtension::Wheat},
    {"White", ColorExtension::White},
    {"WhiteSmoke", ColorExtension::WhiteSmoke},
    {"Yellow", ColorExtension::Yellow},
    {"YellowGreen", ColorExtension::YellowGreen},
};

// Both cases are accepted: 'b' and 'B' give 11. Any other character gives -1, which TryParseHex
// takes as the sign to reject the whole code.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 0-255 from a channel: x 255 in single precision (as the channel is stored), nearest integer with halves
// to even, clamped; NaN counts as 0.
int ToByte(float channel) {
    const float v = channel * 255.0f;
    // Written as a negated comparison because NaN fails every ordering test: `v <= 0` would let it
    // through to the cast to int, whose result is undefined for NaN. Infinity is caught by the
    // next test.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    float whole = std::floor(v);
    const float fraction = v - whole;
    // A channel of 0.5 gives 127.5: the whole part 127 is odd, so it goes up to 128. At 2.5 the
    // whole part is already even and stays 2.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0)) whole += 1;
    return static_cast<int>(whole);
}

}  // namespace

// Without an alpha argument the colour is fully opaque.
engine::Color ColorExtension::RGBToColor(int red, int green, int blue) {
    return RGBToColor(red, green, blue, 1.0f);
}

// 255 maps to 1.0 and 51 to 0.2. Nothing is clamped, so 510 gives a channel of 2.0, and alpha is
// taken as it comes, already on the 0-1 scale and not 0-255.
engine::Color ColorExtension::RGBToColor(int red, int green, int blue, float alpha) {
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f, alpha};
}

// Accepts '#' followed by 3, 4, 6 or 8 hex digits and nothing else, so surrounding spaces make it
// fail. `out` is written only on success; HexToColor depends on that to keep its default.
bool ColorExtension::TryParseHex(std::string_view code, engine::Color& out) {
    if (code.empty() || code.front() != '#') return false;
    std::string_view digits = code.substr(1);
    int values[8] = {};
    for (size_t i = 0; i < digits.size(); ++i) {
        // Tested before the write, since values has room for eight digits and the input may be of
        // any length.
        if (i >= 8) return false;
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return false;
    }
    // Alpha starts at 1 because the 3- and 6-digit forms fill only the first three channels.
    float channels[4] = {0, 0, 0, 1};
    switch (digits.size()) {
        case 3:
        case 4:  // one digit per channel, doubled: "F80" is "FF8800"
            // Multiplying by 17 does the doubling: digit 8 becomes 8 * 16 + 8 = 136, which is
            // 0x88, and F becomes 255, so a short code can still reach full intensity.
            for (size_t i = 0; i < digits.size(); ++i)
                channels[i] = static_cast<float>(values[i] * 17) / 255.0f;
            break;
        case 6:
        case 8:
            // Digits are taken in pairs, high digit first: "80" is 8 * 16 + 0 = 128, or about
            // 0.502. Six digits fill three channels and eight also fill alpha.
            for (size_t i = 0; i < digits.size() / 2; ++i)
                channels[i] = static_cast<float>(values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
            break;
        default:
            return false;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Never reports failure: a code that cannot be parsed gives Color::Black(), so a caller that must
// tell a bad code from real black should use TryParseHex. The '#' is added only when the text has
// none at all; one in the wrong place, as in "FF#8800", is left there and the parse fails.
engine::Color ColorExtension::HexToColor(std::string_view hex) {
    std::string code(hex);
    if (code.find('#') == std::string::npos) code.insert(code.begin(), '#');
    engine::Color color = engine::Color::Black();
    TryParseHex(code, color);
    return color;
}

// Yields RRGGBBAA in capitals without '#', a form HexToColor reads back: (1, 0.5, 0, 1) becomes
// "FF8000FF". Channels outside 0-1 are clamped on the way, so they do not survive the round trip.
std::string ColorExtension::ColorToHex(engine::Color color) {
    // Eight digits and the terminator. This fits exactly because ToByte stays within 0-255, so
    // each "%02X" writes two characters.
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", ToByte(color.r), ToByte(color.g), ToByte(color.b),
                  ToByte(color.a));
    return text;
}

// Works on its own copy, so the caller's colour keeps its alpha. The new alpha is stored without
// clamping.
engine::Color ColorExtension::WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// The span views the static table without copying it, so it stays valid for as long as the program
// runs.
std::span<const ColorExtension::NamedColor> ColorExtension::NamedColors() {
    return kNamedColors;
}

}  // namespace floe
