#pragma once
// Cleaning and cutting texts. Texts are UTF-8. Where a position or a length matters (TruncateAfterIndex,
// Reverse) it counts UTF-16 units, as the game's texts have always been measured; the text is converted
// to UTF-16 and back for those. A lone surrogate left by such a cut comes back as U+FFFD, the
// replacement character, so the result is always valid UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace floe {

class StringExtension {
  public:
    // Every run of whitespace removed. Whitespace: tab, line feed, vertical tab, form feed, carriage
    // return, U+0085, and the Unicode space, line and paragraph separators (U+0020, U+00A0, U+1680,
    // U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000). Bytes that are not valid UTF-8 are kept.
    static std::string RemoveWhiteSpaces(std::string_view str);
    // Every "\n", "\r" and "\t" removed; nothing else is touched.
    static std::string RemoveSpecialCharacters(std::string_view str);
    // Every run of whitespace (as above) turned into one space.
    static std::string ConvertMultipleSpacesToSingleSpace(std::string_view str);

    // Cuts at a marker (plain, case-sensitive search). A marker that is absent, empty or found only at the
    // very start cuts nothing. The After… forms keep the marker; the Before… forms drop it too.
    static std::string RemoveEverythingAfterFirst(std::string_view str, std::string_view input);
    static std::string RemoveEverythingBeforeFirst(std::string_view str, std::string_view input);
    static std::string RemoveEverythingAfterLast(std::string_view str, std::string_view input);
    static std::string RemoveEverythingBeforeLast(std::string_view str, std::string_view input);

    // The first index + 1 UTF-16 units; the text unchanged when it is not longer. index -1 (or lower)
    // gives the empty text.
    static std::string TruncateAfterIndex(std::string_view str, int index);
    // The UTF-16 units in reverse order; a surrogate pair is not kept together, so each half of one
    // becomes U+FFFD.
    static std::string Reverse(std::string_view str);

    // "No text" is nullptr or an empty optional.
    static bool IsNullOrEmpty(const char* str) { return str == nullptr || *str == '\0'; }
    static bool IsNullOrEmpty(const std::optional<std::string>& str) { return !str || str->empty(); }

    static bool IsWhiteSpace(char32_t c);
    // Invalid UTF-8 bytes become U+FFFD, one per byte.
    static std::u16string ToUtf16(std::string_view utf8);
    // Lone surrogates become U+FFFD.
    static std::string FromUtf16(std::u16string_view utf16);
};

}  // namespace floe
