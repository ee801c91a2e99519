#include "game/presentation/ads/CustomAdData.h"

#include <nlohmann/json.hpp>

namespace floe {

std::optional<CustomAdData> CustomAdData::Parse(const std::string& replyText, std::string* error) {
    // The keys are matched as keys: rewriting the text instead would also change a page that happens to
    // hold the word "body" in quotes.
    nlohmann::ordered_json reply = nlohmann::ordered_json::parse(replyText, nullptr, false);
    if (reply.is_discarded()) {
        if (error) *error = "the reply is not JSON";
        return std::nullopt;
    }
    if (!reply.is_object()) {
        if (error) *error = "the reply is not a JSON object";
        return std::nullopt;
    }
    CustomAdData data;
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        const std::string& key = it.key();
        std::string* field = key == "action" || key == "Action" ? &data.Action
                             : key == "body" || key == "Body"   ? &data.Body
                                                                : nullptr;
        if (field) *field = it.value().is_string() ? it.value().get<std::string>() : std::string();
    }
    return data;
}

}  // namespace floe
