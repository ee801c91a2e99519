/*
 * Text helpers built around one UTF-8 decoder and one encoder. Decode serves both the whitespace
 * replacement, which copies the original bytes on, and ToUtf16, which stores code units.
 * Operations that count units go through ToUtf16, change the unit string and come back through
 * FromUtf16, which writes with AppendUtf8. The four marker cuts share CutPosition, which decides
 * where to cut and whether to cut. No state is kept between calls.
 */
#include "game/kit/util/StringExtension.h"

#include <algorithm>

namespace floe {

namespace {

// IsWhiteSpace does not accept this value, so an undecodable byte is never dropped as whitespace.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `i` and its length in bytes. An invalid or truncated sequence decodes as
// U+FFFD of length 1, so the caller can copy the raw byte on.
char32_t Decode(std::string_view s, size_t i, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    length = 1;
    if (b0 < 0x80) return b0;
    size_t need;
    char32_t cp;
    char32_t min;
    // The top bits of the lead byte tell how many continuation bytes follow, and its low bits
    // start the code point. `min` is the smallest value that needs this length. For E2 82 AC, cp
    // goes from 0x02 to 0x82 to 0x20AC.
    if ((b0 & 0xE0) == 0xC0) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        // Reached by a continuation byte with no lead byte before it, and by F8 to FF.
        return kReplacement;
    }
    // i + need is the index of the last byte of the sequence, so it has to lie below the size.
    if (i + need >= s.size()) return kReplacement;
    for (size_t k = 1; k <= need; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values above U+10FFFF and surrogates. C0 80 would otherwise decode
    // to 0, which is below its min of 0x80. The length is still 1 here, so the caller steps over
    // the lead byte only.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    length = need + 1;
    return cp;
}

// Does not check its input: cp must be at most 0x10FFFF and no surrogate. FromUtf16 meets this by
// replacing lone surrogates before the call.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Replaces every run of whitespace with `replacement`, copying everything else byte for byte.
std::string ReplaceWhiteSpaceRuns(std::string_view str, std::string_view replacement) {
    std::string out;
    out.reserve(str.size());
    bool inRun = false;
    for (size_t i = 0; i < str.size();) {
        size_t length;
        const char32_t cp = Decode(str, i, length);
        if (StringExtension::IsWhiteSpace(cp)) {
            // Only the first whitespace of a run writes the replacement, so "a \t b" with " "
            // gives "a b".
            if (!inRun) out += replacement;
            inRun = true;
        } else {
            out.append(str.substr(i, length));
            inRun = false;
        }
        i += length;
    }
    return out;
}

// Position of the marker for a cut, or npos when the cut leaves the text as it is.
size_t CutPosition(std::string_view str, std::string_view input, bool last) {
    // An empty marker would be found at 0 by find but at the end by rfind; this check makes both
    // searches cut nothing.
    if (input.empty()) return std::string_view::npos;
    const size_t p = last ? str.rfind(input) : str.find(input);
    // A match at 0 counts as no cut. In "a=b=c" the marker "=" is at 1 first and at 3 last, so
    // keeping up to it gives "a=" or "a=b=", and keeping what follows gives "b=c" or "c".
    return p == 0 ? std::string_view::npos : p;
}

std::string KeepUpToMarker(std::string_view str, std::string_view input, bool last) {
    const size_t p = CutPosition(str, input, last);
    if (p == std::string_view::npos) return std::string(str);
    return std::string(str.substr(0, p + input.size()));
}

std::string KeepAfterMarker(std::string_view str, std::string_view input, bool last) {
    const size_t p = CutPosition(str, input, last);
    if (p == std::string_view::npos) return std::string(str);
    return std::string(str.substr(p + input.size()));
}

}  // namespace

bool StringExtension::IsWhiteSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::u16string StringExtension::ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result: a byte yields at most one unit, and a four-byte sequence yields
    // two.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t length;
        const char32_t cp = Decode(utf8, i, length);
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves of 10. U+1F600 leaves 0xF600, which
            // becomes D83D and DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

std::string StringExtension::FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half was used with the high one, so it is skipped here.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string StringExtension::RemoveWhiteSpaces(std::string_view str) {
    return ReplaceWhiteSpaceRuns(str, "");
}

std::string StringExtension::ConvertMultipleSpacesToSingleSpace(std::string_view str) {
    return ReplaceWhiteSpaceRuns(str, " ");
}

std::string StringExtension::RemoveSpecialCharacters(std::string_view str) {
    std::string out(str);
    // ASCII control bytes never occur inside a multi-byte UTF-8 sequence, so a byte filter is safe.
    std::erase_if(out, [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
    return out;
}

std::string StringExtension::RemoveEverythingAfterFirst(std::string_view str, std::string_view input) {
    return KeepUpToMarker(str, input, false);
}

std::string StringExtension::RemoveEverythingBeforeFirst(std::string_view str, std::string_view input) {
    return KeepAfterMarker(str, input, false);
}

std::string StringExtension::RemoveEverythingAfterLast(std::string_view str, std::string_view input) {
    return KeepUpToMarker(str, input, true);
}

std::string StringExtension::RemoveEverythingBeforeLast(std::string_view str, std::string_view input) {
    return KeepAfterMarker(str, input, true);
}

std::string StringExtension::TruncateAfterIndex(std::string_view str, int index) {
    if (index < 0) return {};
    std::u16string units = ToUtf16(str);
    // The cast comes before the addition, so the largest int does not overflow. Index 1 keeps two
    // units: "hello" becomes "he".
    const size_t keep = static_cast<size_t>(index) + 1;
    // Returns the original bytes without a round trip, so invalid UTF-8 stays as it is here, while
    // a text that is cut gets U+FFFD for it.
    if (keep >= units.size()) return std::string(str);
    units.resize(keep);
    return FromUtf16(units);
}

std::string StringExtension::Reverse(std::string_view str) {
    std::u16string units = ToUtf16(str);
    std::reverse(units.begin(), units.end());
    return FromUtf16(units);
}

}  // namespace floe
