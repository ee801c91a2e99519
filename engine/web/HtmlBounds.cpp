#include "engine/web/HtmlBounds.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

std::string LowerName(std::string_view html, size_t& i) {
    std::string name;
    while (i < html.size() && IsNameChar(html[i]))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
    return name;
}

bool Among(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold children.
bool IsVoid(const std::string& name) {
    return Among(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                        "source", "track", "wbr", "keygen", "basefont", "bgsound", "frame"});
}

// Elements whose text is not markup: nothing inside them opens an element.
bool IsRawText(const std::string& name) {
    return Among(
        name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"});
}

// A start tag of one of these closes an open one of the same kind right above it (<li>a<li>b).
bool ClosesItsSibling(const std::string& name) {
    return Among(name, {"p", "li", "option", "optgroup", "dt", "dd", "tr", "td", "th"});
}

// Index just past the tag's closing '>' (quoted attribute values may hold '>'), or npos.
size_t EndOfTag(std::string_view html, size_t i, bool& selfClosing) {
    char quote = 0;
    selfClosing = false;
    for (; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = i > 0 && html[i - 1] == '/';
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

HtmlBounds::Result HtmlBounds::Measure(std::string_view html, const Limits& limits) {
    Result r;
    std::vector<std::string> open;  // never longer than maxDepth + 1: the pass stops there
    auto refuse = [&r](std::string why) {
        r.withinLimits = false;
        r.reason = std::move(why);
        return r;
    };
    size_t i = 0;
    while (i < html.size()) {
        const size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) break;
        i = lt + 1;
        if (html.compare(i, 3, "!--") == 0) {
            const size_t end = html.find("-->", i + 3);
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        if (i < html.size() && (html[i] == '!' || html[i] == '?')) {  // doctype, processing instruction
            const size_t end = html.find('>', i);
            if (end == std::string_view::npos) break;
            i = end + 1;
            continue;
        }
        const bool closing = i < html.size() && html[i] == '/';
        if (closing) ++i;
        if (i >= html.size() || !std::isalpha(static_cast<unsigned char>(html[i]))) continue;  // a plain '<'
        const std::string name = LowerName(html, i);
        bool selfClosing = false;
        const size_t end = EndOfTag(html, i, selfClosing);
        if (end == std::string_view::npos) break;
        i = end;
        if (closing) {
            // An end tag closes its element and everything opened inside it; one with nothing to
            // close is ignored, as the parser ignores it.
            auto match = std::find(open.rbegin(), open.rend(), name);
            if (match != open.rend()) open.erase(std::next(match).base(), open.end());
            continue;
        }
        if (++r.elements > limits.maxElements)
            return refuse("more than " + std::to_string(limits.maxElements) + " elements");
        if (IsVoid(name)) continue;
        if (IsRawText(name)) {
            // Skip to its end tag: what is inside is text to the parser.
            const std::string endTag = "</" + name;
            size_t at = i;
            for (;;) {
                at = html.find("</", at);
                if (at == std::string_view::npos) break;
                bool same = true;
                for (size_t k = 0; k < endTag.size() && same; ++k)
                    same = at + k < html.size() &&
                           std::tolower(static_cast<unsigned char>(html[at + k])) == endTag[k];
                if (same) break;
                at += 2;
            }
            if (at == std::string_view::npos) break;
            i = at;
            continue;
        }
        (void)selfClosing;  // the parser keeps <div/> open, so it counts as open here too
        if (ClosesItsSibling(name) && !open.empty() && open.back() == name) open.pop_back();
        open.push_back(name);
        r.depth = std::max(r.depth, static_cast<int>(open.size()));
        if (r.depth > limits.maxDepth)
            return refuse("elements nested more than " + std::to_string(limits.maxDepth) + " deep");
    }
    return r;
}

}  // namespace engine
