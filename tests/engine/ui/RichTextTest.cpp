/*
 * Checks that RichText::Parse turns markup into a list of styled runs and that StripTags leaves
 * just the text. A table of named cases compares the whole run list with one written by hand. A
 * random test then covers input with no expected list, checking rules that must hold whatever the
 * text is. Parsing starts from kBase throughout, so text outside tags is expected back in exactly
 * that style.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace {

using engine::Color;
using engine::RichText;
using engine::TextRun;
using engine::TextStyle;

const TextStyle kBase{Color::White(), 10, false};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// The defaults repeat kBase's size and weight, so With(kRed) means the base style with its colour
// alone changed. Change them together with kBase, or the colour cases stop matching.
TextStyle With(Color c, float size = 10, bool bold = false) {
    return {c, size, bold};
}

struct Case {
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* name;
    std::string input;
    std::vector<TextRun> expected;
};

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesStyledRuns) {
    const Case& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.input, kBase), c.expected) << c.input;
}

// The tag's alpha byte 80 is hex for 128, so the expected alpha is 128/255, about 0.502 and not
// 0.5.
const Color kHalfBlue{0, 0, 1, 128.0f / 255.0f};
const Color kWhite = Color::White();

// A closer ends the latest open tag of its own kind, whatever else is open. In MixedNesting, </b>
// leaves size 12 and red in force for B, then </size> brings back size 10 while C stays red.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        Case{"Plain", "Hello", {{"Hello", kBase}}}, Case{"Empty", "", {}},
        Case{"ColourEightDigits", "<#FF0000FF>red</color> plain", {{"red", With(kRed)}, {" plain", kBase}}},
        Case{"ColourKeepsTagAlpha", "<#0000FF80>x", {{"x", With(kHalfBlue)}}},
        Case{"ColourSixDigitsIsOpaque", "<#00ff00>g", {{"g", With(kGreen)}}},
        Case{"NestedColours",
             "<#FF0000FF>a<#00FF00FF>b</color>c</color>d",
             {{"a", With(kRed)}, {"b", With(kGreen)}, {"c", With(kRed)}, {"d", kBase}}},
        Case{"Bold", "x<b>y</b>z", {{"x", kBase}, {"y", With(kWhite, 10, true)}, {"z", kBase}}},
        Case{"DecimalSize", "<size=4.5>s</size>t", {{"s", With(kWhite, 4.5f)}, {"t", kBase}}},
        Case{"NestedSizes",
             "<size=20>a<size=30>b</size>c</size>",
             {{"a", With(kWhite, 20)}, {"b", With(kWhite, 30)}, {"c", With(kWhite, 20)}}},
        Case{"MixedNesting",
             "<b><size=12><#FF0000FF>A</b>B</size>C",
             {{"A", With(kRed, 12, true)}, {"B", With(kRed, 12)}, {"C", With(kRed)}}},
        Case{"UnclosedTagsRunToTheEnd",
             "<#FF0000FF>FPS\n<#00FF00FF>AVG",
             {{"FPS\n", With(kRed)}, {"AVG", With(kGreen)}}},
        Case{"StrayClosersAreDropped", "</color></b></size>x", {{"x", kBase}}},
        Case{"TagsAreCaseInsensitive",
             "<B>x</B><SIZE=5>y",
             {{"x", With(kWhite, 10, true)}, {"y", With(kWhite, 5)}}},
        Case{"EmptyTagPairLeavesNoRun", "<b></b>x", {{"x", kBase}}},
        Case{"BadHexIsText", "<#GG0000FF>x", {{"<#GG0000FF>x", kBase}}},
        Case{"ShortHexIsText", "<#FFF>x", {{"<#FFF>x", kBase}}},
        Case{"SizeWithoutNumberIsText", "<size=>x<size=abc>", {{"<size=>x<size=abc>", kBase}}},
        Case{"SizeOutOfRangeIsText",
             "<size=0>a<size=5000>b<size=1.>c",
             {{"<size=0>a<size=5000>b<size=1.>c", kBase}}},
        Case{"UnknownTagIsText", "<i>x</i>", {{"<i>x</i>", kBase}}},
        Case{"ComparisonIsText", "a < b > c", {{"a < b > c", kBase}}},
        Case{"UnfinishedTagIsText", "tail <b", {{"tail <b", kBase}}},
        Case{"BracketBeforeTag", "<<b>x", {{"<", kBase}, {"x", With(kWhite, 10, true)}}},
        Case{"TextAroundBadTagKeepsStyle", "<b>a<x>b</b>", {{"a<x>b", With(kWhite, 10, true)}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RichTextStrip, RemovesOnlyRealTags) {
    EXPECT_EQ(RichText::StripTags("<#FF0000FF>Score</color> <b>12</b> <3"), "Score 12 <3");
}

// Random mixes of tag pieces: whatever a player or a log line writes, the parser ends, keeps every
// character that is not part of a tag, and never gives empty or mergeable runs.
TEST(RichTextFuzz, AnyInputGivesWellFormedRuns) {
    // Fragments can join into real tags: "<size=", "12", ".5" and ">" in a row make a size of
    // 12.5.
    const std::vector<std::string> pieces = {"<",        ">",      "<b>", "</b>", "<#FF00AA>", "<#12345678>",
                                             "</color>", "<size=", "12",  ".5",   "</size>",   "<size=3>",
                                             "x",        " ",      "\n",  "é",    "<#",        "#"};
    // The fixed seed and plain % give the same inputs on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::string input;
        // From 0 to 11 pieces, so empty input is tried too.
        int n = static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i)
            input += pieces[rng() % pieces.size()];
        std::vector<TextRun> runs = RichText::Parse(input, kBase);
        size_t total = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            ASSERT_FALSE(runs[i].text.empty()) << input;
            if (i > 0) {
                ASSERT_FALSE(runs[i].style == runs[i - 1].style) << input;
            }
            total += runs[i].text.size();
        }
        // Lengths are in bytes; tags can only shorten the text.
        ASSERT_LE(total, input.size()) << input;
        // Tags start with '<', so without one every byte must come through.
        if (input.find('<') == std::string::npos) {
            ASSERT_EQ(total, input.size()) << input;
        }
    }
}

}  // namespace
