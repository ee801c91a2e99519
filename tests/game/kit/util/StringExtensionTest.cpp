/*
 * Checks text helpers that work on UTF-8 strings but do not all count in the same unit. White
 * space is judged by code point, the cuts go by a marker's position, and truncation and reversal
 * count UTF-16 units, so an emoji can be split in half. The tables therefore mix ASCII with
 * accented letters, wide spaces and an emoji, and include empty, absent and out-of-range input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game/kit/util/StringExtension.h"

namespace floe {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(StringExtensionTest, RemoveWhiteSpacesDropsEveryUnicodeSpaceAndKeepsTheRest) {
    // The expected text with \xFF is written as two literals because a hex escape takes as many
    // hex digits as follow, and the b of byte is one.
    const TextCase cases[] = {
        {"  a b\tc\n", "abc"},
        {"a\v\fb\r", "ab"},
        {"no\u00A0break\u2003em\u3000wide\u2028line\u0085nel", "nobreakemwidelinenel"},
        {"zero\u200Bwidth", "zero\u200Bwidth"},  // a format character, not whitespace
        {"\u00E9 t\u00E9", "\u00E9t\u00E9"},
        {"bad \xFF byte",
         "bad\xFF"
         "byte"},  // invalid UTF-8 passes through untouched
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtension::RemoveWhiteSpaces(c.input), c.expected) << c.input;
}

// A run may mix kinds of white space, and a single tab also becomes a space. Runs at the ends
// shrink but are not trimmed away.
TEST(StringExtensionTest, ConvertMultipleSpacesTurnsEachRunIntoOneSpace) {
    const TextCase cases[] = {
        {"a \t\n b", "a b"},       {"a\tb", "a b"},      {"  lead and trail  ", " lead and trail "},
        {"a\u00A0\u2009b", "a b"}, {"single", "single"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtension::ConvertMultipleSpacesToSingleSpace(c.input), c.expected) << c.input;
}

TEST(StringExtensionTest, RemoveSpecialCharactersRemovesOnlyLineBreaksAndTabs) {
    const TextCase cases[] = {
        {"a\r\nb\tc d", "abc d"},
        {"\u00E9\t\u00E8\u00A0", "\u00E9\u00E8\u00A0"},
        {"\v\f", "\v\f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtension::RemoveSpecialCharacters(c.input), c.expected);
}

using Cut = std::function<std::string(std::string_view, std::string_view)>;

struct CutCase {
    const char* name;
    Cut cut;
    std::string str;
    std::string marker;
    std::string expected;
};

// The After cuts keep the marker and what precedes it; the Before cuts keep only what follows it.
// A match at index 0 counts as none: in /a/b the first slash is at 0, so beforeFirst returns the
// text unchanged, while the last is at 2 and beforeLast gives b. An empty or absent marker also
// changes nothing.
TEST(StringExtensionTest, CutsAtAMarkerButNeverAtTheVeryStart) {
    const Cut afterFirst = StringExtension::RemoveEverythingAfterFirst;
    const Cut beforeFirst = StringExtension::RemoveEverythingBeforeFirst;
    const Cut afterLast = StringExtension::RemoveEverythingAfterLast;
    const Cut beforeLast = StringExtension::RemoveEverythingBeforeLast;
    const CutCase cases[] = {
        {"afterLast", afterLast, "x/y/z", "/", "x/y/"},
        {"beforeLast", beforeLast, "x/y/z", "/", "z"},
        {"afterFirst", afterFirst, "x/y/z", "/", "x/"},
        {"beforeFirst", beforeFirst, "x/y/z", "/", "y/z"},
        {"marker at 0", beforeFirst, "=x", "=", "=x"},
        {"marker at 0", afterFirst, "=x", "=", "=x"},
        {"only first at 0", beforeFirst, "/a/b", "/", "/a/b"},
        {"last past 0", beforeLast, "/a/b", "/", "b"},
        {"only last at 0", afterLast, "/abc", "/", "/abc"},
        {"absent", afterFirst, "abc", "/", "abc"},
        {"absent", beforeLast, "abc", "/", "abc"},
        {"empty marker", afterLast, "abc", "", "abc"},
        {"empty marker", beforeLast, "abc", "", "abc"},
        {"long marker", afterFirst, "{\"Coin\":3,\"HashOfContents\":\"ab\"}", "HashOfContents",
         "{\"Coin\":3,\"HashOfContents"},
        {"stack trace", afterFirst, "Game.Foo () (at Game:10)\nGame.Bar ()", ")", "Game.Foo ()"},
        {"non-ASCII before", afterFirst, "\u00E9t\u00E9 (x) y", ")", "\u00E9t\u00E9 (x)"},
        {"marker at end", beforeFirst, "abc/", "/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cut(c.str, c.marker), c.expected) << c.name << ": " << c.str;
}

// The index is that of the last unit kept, so index 2 keeps three. In the emoji rows the units are
// the accented letter, high half, low half and b: index 2 keeps the whole pair, index 1 only its
// high half, which UTF-8 cannot carry and which becomes U+FFFD.
TEST(StringExtensionTest, TruncateAfterIndexCountsUtf16Units) {
    struct Case {
        std::string str;
        int index;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", 2, "abc"},
        {"abc", 2, "abc"},
        {"abc", 10, "abc"},
        {"abc", -1, ""},
        {"abc", -5, ""},
        {"", 0, ""},
        {"\u65E5\u672C\u8A9E", 0, "\u65E5"},           // one unit each
        {"\u00E9\U0001F600b", 2, "\u00E9\U0001F600"},  // the emoji is two units
        {"\u00E9\U0001F600b", 1, "\u00E9\uFFFD"},      // cut inside the pair
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtension::TruncateAfterIndex(c.str, c.index), c.expected)
            << c.str << " @" << c.index;
}

TEST(StringExtensionTest, ReverseReversesUtf16UnitsAndRepairsSplitPairs) {
    const TextCase cases[] = {
        {"abc", "cba"},
        {"", ""},
        {"a\u00E9\u20AC", "\u20AC\u00E9a"},
        {"a\U0001F600", "\uFFFD\uFFFDa"},  // the pair's halves swap and become lone surrogates
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtension::Reverse(c.input), c.expected) << c.input;
}

// White space counts as text: of the inputs here, only the null pointer, the empty optional and
// the zero-length strings are empty.
TEST(StringExtensionTest, IsNullOrEmptyTellsNoTextAndEmptyTextFromText) {
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(std::nullopt));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(" "));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(std::string("x")));
}

}  // namespace
}  // namespace floe
