/*
 * Checks the colour helpers: the table of named colours against CSS keyword values, and the
 * conversions from 0-255 channels and hex codes to colours and back. The named colours are
 * compared with values from a separate library, so a slip in the table cannot confirm itself. The
 * conversions run through tables of cases that concentrate on the edges: short codes, malformed
 * input, rounding ties and channels out of range. No engine or scene is needed.
 */
#include <gtest/gtest.h>

#include <litehtml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "game/kit/util/ColorExtension.h"

namespace floe {
namespace {

using engine::Color;

// Takes each character as unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// litehtml carries its own table of CSS colour keywords; it serves as an independent reference. Its table
// lacks two keywords and keeps older values for two others; those four come from the CSS Color Module.
const char* CssValueOf(const std::string& keyword) {
    // These four are answered before the library's table is searched, so they win over its older
    // values.
    if (keyword == "indianred") return "#CD5C5C";
    if (keyword == "indigo") return "#4B0082";
    if (keyword == "mediumpurple") return "#9370DB";
    if (keyword == "palevioletred") return "#DB7093";
    // The table has no length; an entry with a null name ends it.
    for (const litehtml::def_color* c = litehtml::g_def_colors; c->name; ++c)
        if (Lower(c->name) == keyword) return c->rgb;
    return nullptr;
}

TEST(ColorExtensionTest, NamedColorsAreTheCssKeywordsOfTheSameName) {
    const auto named = ColorExtension::NamedColors();
    // The count, the check for repeats and the keyword lookup work together: 140 entries, each
    // with a different name that CSS knows. Only the "gray" spellings are allowed, as "grey" would
    // be a second name for the same colour.
    ASSERT_EQ(named.size(), 140u);
    EXPECT_EQ(named.front().name, "AliceBlue");
    EXPECT_EQ(named.back().name, "YellowGreen");
    std::set<std::string> seen;
    for (const auto& entry : named) {
        const std::string name(entry.name);
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        EXPECT_EQ(Lower(name).find("grey"), std::string::npos) << name;
        // This one entry is spelled differently from its CSS keyword, so it is mapped by hand.
        const std::string keyword = name == "LightGoldenodYellow" ? "lightgoldenrodyellow" : Lower(name);
        const char* css = CssValueOf(keyword);
        // Skips the entry before the parse below, which cannot take a null pointer.
        if (css == nullptr || css[0] != '#') {
            ADD_FAILURE() << name << " is no CSS keyword";
            continue;
        }
        const unsigned long rgb = std::stoul(css + 1, nullptr, 16);
        EXPECT_EQ(entry.color, Color::FromRgb(static_cast<uint32_t>(rgb))) << name << " " << css;
    }
    EXPECT_EQ(ColorExtension::Aqua, ColorExtension::Cyan);
    EXPECT_EQ(ColorExtension::Fuchsia, ColorExtension::Magenta);
    EXPECT_EQ(ColorExtension::MediumPurple, Color(147 / 255.0f, 112 / 255.0f, 219 / 255.0f, 1));
}

TEST(ColorExtensionTest, RGBToColorDividesBy255WithoutClamping) {
    // 300 gives about 1.176 and -5 about -0.02; values outside 0 to 1 pass through and are only
    // cut off when written as hex.
    EXPECT_EQ(ColorExtension::RGBToColor(300, -5, 0), Color(300 / 255.0f, -5 / 255.0f, 0, 1));
    EXPECT_EQ(ColorExtension::RGBToColor(198, 66, 72, 0.5f),
              Color(198 / 255.0f, 66 / 255.0f, 72 / 255.0f, 0.5f));
    EXPECT_EQ(ColorExtension::WithAlpha(ColorExtension::Red, 0.25f), Color(1, 0, 0, 0.25f));
}

TEST(ColorExtensionTest, HexToColorAddsAMissingHashAndGivesOpaqueBlackForBadCodes) {
    const Color slot(109 / 255.0f, 190 / 255.0f, 229 / 255.0f, 1);
    struct Case {
        std::string hex;
        Color expected;
    };
    // Three or four digits are shorthand in which each digit is doubled: "F80" reads as FF8800,
    // and 88 is 136. A fourth or eighth digit pair is alpha, which is 1 when absent.
    const Case cases[] = {
        {"6DBEE5", slot},
        {"#6DBEE5", slot},
        {"6dbee5", slot},
        {"#6DBEE580", Color(slot.r, slot.g, slot.b, 128 / 255.0f)},
        {"F80", Color(1, 136 / 255.0f, 0, 1)},
        {"#F808", Color(1, 136 / 255.0f, 0, 136 / 255.0f)},
        {"", Color::Black()},
        {"#", Color::Black()},
        {"#12345", Color::Black()},
        {"6D#BEE5", Color::Black()},  // has a "#", so nothing is added, and it is not a code
        {"GGGGGG", Color::Black()},
        {"6DBEE5 ", Color::Black()},
        {"#6DBEE5800", Color::Black()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorExtension::HexToColor(c.hex), c.expected) << "\"" << c.hex << "\"";

    // Starts from a recognisable colour to show that a failed parse leaves the output argument
    // alone.
    Color untouched = ColorExtension::Teal;
    EXPECT_FALSE(ColorExtension::TryParseHex("6DBEE5", untouched));  // the "#" is the caller's job here
    EXPECT_EQ(untouched, ColorExtension::Teal);
}

TEST(ColorExtensionTest, ColorToHexRoundsHalvesToEvenAndClamps) {
    struct Case {
        Color color;
        std::string expected;
    };
    // Alpha is always written, so each result has eight digits. A tie goes to the even neighbour:
    // 2.5 becomes 02, 3.5 becomes 04 and 0.5 becomes 00. Above 1 gives FF, while negative values
    // and NaN give 00.
    const Case cases[] = {
        {Color::White(), "FFFFFFFF"},
        {ColorExtension::RGBToColor(198, 66, 72, 0.5f), "C6424880"},  // 127.5 -> 128
        {Color(2.5f / 255.0f, 3.5f / 255.0f, 0.5f / 255.0f, 1), "020400FF"},
        {Color(1.5f, -0.2f, std::nanf(""), 0.25f), "FF000040"},  // 63.75 -> 64
        {ColorExtension::HexToColor("1F2428"), "1F2428FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorExtension::ColorToHex(c.color), c.expected);
}

}  // namespace
}  // namespace floe
