#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/ui/TextLayout.h"

namespace {

using engine::Color;
using engine::RichText;
using engine::TextLayout;
using engine::TextRun;
using engine::TextStyle;

const TextStyle kBase{Color::White(), 20, false};

std::string Joined(const TextLayout& layout) {
    std::string s;
    for (const auto& seg : layout.segments())
        s += seg.text;
    return s;
}

// Words move to the next line whole; a word longer than a line breaks between letters; no letter is lost
// and no line is wider than the width.
TEST(TextLayoutTest, WrapsWordsAndBreaksLongOnes) {
    struct Case {
        std::string text;
        float width;
        int minLines;
    };
    std::string longWord(400, 'm');
    for (const Case& c : {Case{"snow ball fish heart penguin floe", 90, 3}, Case{longWord, 120, 10},
                          Case{"Ünïcödé " + std::string(60, 'w') + " ok", 100, 4}}) {
        TextLayout layout;
        TextLayout::Settings s;
        s.wrapWidth = c.width;
        layout.Build(RichText::Parse(c.text, kBase), s, kBase);
        EXPECT_GE(static_cast<int>(layout.lines().size()), c.minLines) << c.text;
        for (const auto& line : layout.lines())
            EXPECT_LE(line.width, c.width + 0.5f) << c.text;
        std::string without;
        for (char ch : c.text)
            if (ch != ' ') without += ch;
        std::string joined;
        for (char ch : Joined(layout))
            if (ch != ' ') joined += ch;
        EXPECT_EQ(joined, without);
    }
}

// Explicit line breaks, line spacing and right alignment; truncation drops whole lines.
TEST(TextLayoutTest, LinesSpacingAlignmentAndTruncation) {
    TextLayout::Settings s;
    TextLayout one, spaced, cut;
    auto runs = RichText::Parse("FPS: 57\nAVG: 25\nMEM", kBase);
    one.Build(runs, s, kBase);
    ASSERT_EQ(one.lines().size(), 3u);
    s.lineSpacing = 1.5f;
    s.alignX = 1;
    spaced.Build(runs, s, kBase);
    EXPECT_NEAR(spaced.size().y, one.size().y * 1.5f, 1.5f);
    EXPECT_NEAR(spaced.lines()[2].x + spaced.lines()[2].width, spaced.size().x, 0.01f) << "right-aligned";
    s.maxHeight = spaced.lines()[1].top + spaced.lines()[1].height + 1;
    cut.Build(runs, s, kBase);
    EXPECT_EQ(cut.lines().size(), 2u);
    EXPECT_TRUE(cut.truncated());
}

// A picture taller than any texture can be is cut to the largest side, not refused.
TEST(TextLayoutTest, HugeTextGivesABoundedPicture) {
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "line " + std::to_string(i) + "\n";
    TextLayout layout;
    layout.Build(RichText::Parse(many, kBase), {}, kBase);
    ASSERT_GT(layout.size().y, TextLayout::kMaxPictureSide);
    SDL_Surface* s = layout.Render();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->h, TextLayout::kMaxPictureSide);
    SDL_FreeSurface(s);
}

}  // namespace
