#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace engine {

namespace {

// Longer text between brackets is never one of our tags; stop looking for '>' there.
constexpr size_t kMaxTagLength = 24;
constexpr float kMaxTagSize = 1000;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channel[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

// A plain decimal number: digits, optionally a point and more digits.
std::optional<float> ParseSize(std::string_view s) {
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return std::nullopt;
    size_t dots = 0;
    for (char c : s) {
        if (c == '.') {
            ++dots;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    if (dots > 1 || s.back() == '.') return std::nullopt;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v <= 0 || v > kMaxTagSize) return std::nullopt;
    return v;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Parser {
    const TextStyle& base;
    std::vector<TextRun>& out;
    std::vector<Color> colors;
    std::vector<float> sizes;
    int boldDepth = 0;
    size_t used = 0;  // runs of `out` written so far; the rest are last time's, kept for their room

    TextStyle Current() const {
        TextStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        s.bold = base.bold || boldDepth > 0;
        return s;
    }

    void Emit(std::string_view text) {
        if (text.empty()) return;
        TextStyle s = Current();
        if (used > 0 && out[used - 1].style == s) {
            out[used - 1].text.append(text);
            return;
        }
        // A label's text changing (a score) is parsed again into the strings it had, allocating nothing.
        if (used == out.size()) out.emplace_back();
        out[used].text.assign(text);
        out[used].style = s;
        ++used;
    }

    enum class Op { None, PushColor, PopColor, Bold, PopBold, PushSize, PopSize };
    struct Action {
        Op op = Op::None;
        Color color;
        float size = 0;
    };

    // What the tag does; Op::None when it is not one of ours.
    static Action Recognise(std::string_view tag) {
        if (tag.size() > 1 && tag.front() == '#') {
            std::optional<Color> c = ParseHexColor(tag.substr(1));
            return c ? Action{Op::PushColor, *c, 0} : Action{};
        }
        if (EqualsNoCase(tag, "/color")) return {Op::PopColor, {}, 0};
        if (EqualsNoCase(tag, "b")) return {Op::Bold, {}, 0};
        if (EqualsNoCase(tag, "/b")) return {Op::PopBold, {}, 0};
        if (EqualsNoCase(tag, "/size")) return {Op::PopSize, {}, 0};
        if (tag.size() > 5 && EqualsNoCase(tag.substr(0, 5), "size=")) {
            std::optional<float> v = ParseSize(tag.substr(5));
            return v ? Action{Op::PushSize, {}, *v} : Action{};
        }
        return {};
    }

    void Apply(const Action& a) {
        switch (a.op) {
            case Op::PushColor:
                colors.push_back(a.color);
                break;
            case Op::PopColor:
                if (!colors.empty()) colors.pop_back();
                break;
            case Op::Bold:
                ++boldDepth;
                break;
            case Op::PopBold:
                if (boldDepth > 0) --boldDepth;
                break;
            case Op::PushSize:
                sizes.push_back(a.size);
                break;
            case Op::PopSize:
                if (!sizes.empty()) sizes.pop_back();
                break;
            case Op::None:
                break;
        }
    }

    void Run(std::string_view text) {
        size_t plainStart = 0;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] != '<') {
                ++i;
                continue;
            }
            size_t limit = std::min(text.size(), i + 1 + kMaxTagLength + 1);
            size_t close = std::string_view::npos;
            for (size_t j = i + 1; j < limit; ++j) {
                if (text[j] == '>') {
                    close = j;
                    break;
                }
                if (text[j] == '<') break;  // "<<b>": the first bracket is plain text
            }
            if (close == std::string_view::npos) {
                ++i;
                continue;
            }
            Action action = Recognise(text.substr(i + 1, close - i - 1));
            if (action.op == Op::None) {
                ++i;
                continue;
            }
            Emit(text.substr(plainStart, i - plainStart));
            Apply(action);
            plainStart = close + 1;
            i = close + 1;
        }
        Emit(text.substr(plainStart));
    }
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> out;
    Parse(text, base, out);
    return out;
}

void RichText::Parse(std::string_view text, const TextStyle& base, std::vector<TextRun>& out) {
    // The tag stacks keep their room from one parse to the next.
    static thread_local std::vector<Color> spareColors;
    static thread_local std::vector<float> spareSizes;
    Parser p{base, out, {}, {}, 0};
    p.colors.swap(spareColors);
    p.sizes.swap(spareSizes);
    p.colors.clear();
    p.sizes.clear();
    p.Run(text);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(p.used), out.end());
    spareColors.swap(p.colors);
    spareSizes.swap(p.sizes);
}

void RichText::Plain(std::string_view text, const TextStyle& base, std::vector<TextRun>& out) {
    if (text.empty()) {
        out.clear();
    } else if (out.empty()) {
        out.push_back({std::string(text), base});
    } else {
        out.erase(out.begin() + 1, out.end());
        out[0].text.assign(text);
        out[0].style = base;
    }
}

std::string RichText::StripTags(std::string_view text) {
    std::vector<TextRun> runs;
    Parse(text, TextStyle{}, runs);
    std::string s;
    for (const TextRun& r : runs)
        s += r.text;
    return s;
}

}  // namespace engine
