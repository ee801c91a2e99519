#pragma once
// The label markup the game writes: "<#RRGGBBAA>" or "<#RRGGBB>" … "</color>", "<b>" … "</b>" and
// "<size=N>" … "</size>", nested freely. Unclosed tags run to the end of the text; a closing tag with
// nothing open is dropped. Anything else between angle brackets (an unknown or malformed tag) is shown as
// plain text, so a player's name or a log line with "<" in it reads as written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The look of the text before any tag applies.
struct TextStyle {
    Color color = Color::White();
    float size = 32;  // font size in canvas units
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style. Line breaks stay in the text.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

class RichText {
  public:
    // Runs in reading order; neighbouring runs always differ in style, and none is empty.
    static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
    static void Parse(std::string_view text, const TextStyle& base, std::vector<TextRun>& out);
    // Every run as one run in the base style (labels with rich text switched off).
    static void Plain(std::string_view text, const TextStyle& base, std::vector<TextRun>& out);
    // The text without its tags.
    static std::string StripTags(std::string_view text);
};

}  // namespace engine
