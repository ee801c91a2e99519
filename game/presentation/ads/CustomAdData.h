#pragma once
// The custom banner feed's reply: which action the feed asks for, and the HTML page to show.

#include <optional>
#include <string>

namespace floe {

struct CustomAdData {
    std::string Action;
    std::string Body;

    // Reads a reply: a JSON object whose text members "action" and "body" may also be written "Action"
    // and "Body" (where both spellings appear, the later one counts); other members are ignored, and a
    // member that is not text counts as absent. nullopt, with the reason in `error`, for anything that
    // is not a JSON object.
    static std::optional<CustomAdData> Parse(const std::string& replyText, std::string* error = nullptr);
};

}  // namespace floe
